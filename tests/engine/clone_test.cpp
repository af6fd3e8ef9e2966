/*
 * Checks which parts of an object or asset survive cloning and where the references in the clone
 * lead. Pointer and Note declare their fields as stored, owner or runtime, and the cloning calls
 * go by those declarations. Each test fills a source, clones it through World::instantiate or
 * cloneAsset, then compares references by identity and values by equality, with runtime fields
 * back at their defaults.
 */
#include <gtest/gtest.h>

#include "engine/resources/asset.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Holds a reference to an object, one to a component and a list, so that each form of Ref goes
// through the cloning of a tree.
class Pointer : public engine::Behaviour {
  ENGINE_CLASS(Pointer, engine::Behaviour)
 public:
  Ref<GameObject> target;
  Ref<Pointer> peer;
  std::vector<Ref<GameObject>> many;
  int counter = 0;  // run-time state
  std::string label;
  // A stored field is carried into the clone, while a runtime one keeps the value of a newly made
  // component.
  static void DeclareFields(engine::FieldList<Pointer>& f) {
    f.stored<&Pointer::target>("target")
        .stored<&Pointer::peer>("peer")
        .stored<&Pointer::many>("many")
        .runtime<&Pointer::counter>("counter")
        .stored<&Pointer::label>("label");
  }
};

class Note : public engine::DataAsset {
  ENGINE_CLASS(Note, engine::DataAsset)
 public:
  std::string text;
  Ref<Note> self;
  int seen = 0;
  static void DeclareFields(engine::FieldList<Note>& f) {
    // The owner declaration makes self follow the copy, whatever the original's field held.
    f.stored<&Note::text>("text").owner<&Note::self>("self").runtime<&Note::seen>("seen");
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(Pointer, "Pointer")
ENGINE_DEFINE_CLASS(Note, "Note")

namespace {

TEST(Cloning, ReferencesInsideTheTreePointAtCopiesAndOutsideKeepTheirTarget) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  GameObject* outside = world.createObject("outside");
  GameObject* root = world.createObject("root");
  GameObject* child = root->addChild(std::make_unique<GameObject>("child"));
  auto* onRoot = root->AddComponent<Pointer>();
  auto* onChild = child->AddComponent<Pointer>();
  onRoot->target = child;  // inside
  onRoot->peer = onChild;  // inside, a component
  // One list mixes both cases, so redirection has to be decided per element: [0] becomes the
  // copied child and [1] stays outside.
  onRoot->many = {Ref<GameObject>(child), Ref<GameObject>(outside)};
  onRoot->counter = 7;
  onRoot->label = "shelf";
  onChild->target = outside;  // outside
  // This closes a cycle, onRoot to onChild and back. A reference to a copy can therefore be needed
  // before that copy's own fields are filled.
  onChild->peer = onRoot;

  GameObject* copy = world.instantiate(*root);
  ASSERT_NE(copy, root);
  GameObject* copiedChild = copy->findChild("child");
  ASSERT_NE(copiedChild, nullptr);
  auto* copiedRoot = copy->GetComponent<Pointer>();
  auto* copiedChildPointer = copiedChild->GetComponent<Pointer>();
  EXPECT_EQ(copiedRoot->target.get(), copiedChild);
  EXPECT_EQ(copiedRoot->peer.get(), copiedChildPointer);
  EXPECT_EQ(copiedRoot->many[0].get(), copiedChild);
  EXPECT_EQ(copiedRoot->many[1].get(), outside);
  EXPECT_EQ(copiedChildPointer->target.get(), outside);
  EXPECT_EQ(copiedChildPointer->peer.get(), copiedRoot);
  EXPECT_EQ(copiedRoot->label, "shelf");
  // The source holds 7 here, so 0 shows that the runtime field was not copied.
  EXPECT_EQ(copiedRoot->counter, 0);
  // The original is untouched.
  EXPECT_EQ(onRoot->target.get(), child);
}

TEST(Cloning, InactiveTemplateClonesInactiveAndWakesWhenActivated) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  GameObject* templ = world.createObject("template");
  // The template is switched off before the component is added, so the component is added to an
  // inactive object.
  templ->SetActive(false);
  templ->AddComponent<Pointer>();
  GameObject* copy = world.instantiate(*templ);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->GetComponent<Pointer>()->hasAwoken());
  copy->SetActive(true);
  EXPECT_TRUE(copy->GetComponent<Pointer>()->hasAwoken());
}

TEST(Cloning, DataAssetCopiesStoredFieldsAndPointsOwnerFieldsAtTheCopy) {
  Note original;
  original.text = "hello";
  // A plain stored copy would leave the clone's self at the original's address, which the identity
  // check below would catch.
  original.self = &original;
  original.seen = 3;
  auto copy = engine::cloneAsset(original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, "hello");
  EXPECT_EQ(copy->self.get(), copy.get());
  EXPECT_EQ(copy->seen, 0);
}

}  // namespace
