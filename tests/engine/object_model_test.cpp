/*
 * Tests the engine's object model by stepping a real World frame by frame and checking what its
 * objects and behaviours did. Recorder and PrivateStep append to the shared `calls` list, which
 * the fixture clears before a test starts and which tests clear again to drop set-up calls.
 * Comparing the whole list makes a missing, extra or misplaced call fail. Other tests look at
 * references, transforms, class data, step counters or captured log lines instead.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;

// Records its lifecycle calls in a shared list, tagged with its object's name.
std::vector<std::string> calls;

// Its hooks append "object.Hook" to `calls`. Update can also destroy or create objects, so that a
// test can change the world in the middle of a step.
class Recorder : public engine::Behaviour {
  ENGINE_CLASS(Recorder, engine::Behaviour)
 public:
  Ref<GameObject> destroyOnUpdate;
  bool addOnUpdate = false;

 protected:
  void note(const char* what) { calls.push_back(std::string(objectName()) + "." + what); }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    note("Update");
    // The reference gives null once its target has been destroyed, so later frames skip this.
    if (GameObject* victim = destroyOnUpdate.get()) world()->destroy(victim);
    if (addOnUpdate) {
      // Cleared first, so one "late" object is made and not one per frame.
      addOnUpdate = false;
      world()->createObject("late")->AddComponent<Recorder>();
    }
  }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
};

// Steps through an Update it inherits.
class InheritedStep : public Recorder {
  ENGINE_CLASS(InheritedStep, Recorder)
};

// Declares its step private; throws from it when told to.
class PrivateStep : public engine::Behaviour {
  ENGINE_CLASS(PrivateStep, engine::Behaviour)
 public:
  bool fail = false;

 private:
  void Update() override {
    calls.push_back(std::string(objectName()) + ".Update");
    // Thrown after the call is recorded, so a failing step still shows in `calls`.
    if (fail) throw std::runtime_error("the kite string snapped");
  }
};

// Its first step wakes enough stepping components to make the world's list grow under it.
class Spawner : public engine::Behaviour {
  ENGINE_CLASS(Spawner, engine::Behaviour)
 public:
  bool spawned = false;
  int steps = 0;

 protected:
  void Update() override {
    ++steps;
    if (spawned) return;
    spawned = true;
    // The new components get `spawned` set right after they are added, before their first Update,
    // so they only count steps. One spawner therefore leaves 1 + 100 = 101 in the world, not an
    // endless cascade.
    for (int i = 0; i < 100; ++i)
      world()->createObject("spawned")->AddComponent<Spawner>()->spawned = true;
  }
};

// No per-frame step at all.
class DataOnly : public engine::Behaviour {
  ENGINE_CLASS(DataOnly, engine::Behaviour)
};

}  // namespace

ENGINE_DEFINE_CLASS(Recorder, "Recorder")
ENGINE_DEFINE_CLASS(InheritedStep, "InheritedStep")
ENGINE_DEFINE_CLASS(PrivateStep, "PrivateStep")
ENGINE_DEFINE_CLASS(DataOnly, "DataOnly")
ENGINE_DEFINE_CLASS(Spawner, "Spawner")

namespace {

class ObjectModel : public ::testing::Test {
 protected:
  // `calls` is a global and outlives a test, so leftovers would show up in the next one.
  void SetUp() override { calls.clear(); }
  engine::Runtime runtime;
  // Must stay below `runtime`: members are initialised in order of declaration, and this refers
  // into it.
  World& world = runtime.world();
};

// References must test dead from the moment of destroy(), before the step that frees the object,
// and the transform's along with its object's. Eight new objects are then made so that a freed
// slot has the chance to be used again; even so, no new handle may equal the old one.
TEST_F(ObjectModel, DestroyedObjectTestsDeadAndItsSlotReuseDoesNotReviveOldReferences) {
  GameObject* first = world.createObject("first");
  Ref<GameObject> old(first);
  Ref<engine::Transform> oldTransform(&first->transform());
  world.destroy(first);
  EXPECT_FALSE(old);
  EXPECT_TRUE(old.isDead());
  EXPECT_FALSE(oldTransform);
  world.step(0.1f);  // frees it
  std::vector<Ref<GameObject>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(world.createObject("new"));
  EXPECT_EQ(old.get(), nullptr);
  for (const auto& r : fresh) EXPECT_NE(r.handle(), old.handle());
  // A reference that was never set is empty but not dead; isDead() tells the two apart.
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>().isDead());
}

TEST_F(ObjectModel, LifecycleRunsInOrderAcrossFramesActivationAndDestruction) {
  GameObject* a = world.createObject("a");
  a->AddComponent<Recorder>();
  // Both hooks run inside AddComponent on an active object, while Start waits for the first step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
  calls.clear();
  a->SetActive(false);
  world.step(0.1f);
  a->SetActive(true);
  world.step(0.1f);
  world.destroy(a);
  // The step taken while inactive adds nothing, and Start does not run again after reactivation.
  // The last two entries come from destroy() itself, as no step follows it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable",
                                             "a.OnDestroy"}));
}

TEST_F(ObjectModel, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = world.createObject("parent");
  parent->SetActive(false);
  auto child = std::make_unique<GameObject>("child");
  // The child is not yet in a world here, so adding the component calls no hook. Joining an
  // inactive parent does not wake it either; Awake is put off until the parent is activated.
  child->AddComponent<Recorder>();
  parent->addChild(std::move(child));
  world.step(0.1f);
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  world.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start",
                                             "child.Update"}));
}

TEST_F(ObjectModel, DestroyDuringUpdateIsSafeAndObjectsAddedMidFrameStartNextFrame) {
  GameObject* killer = world.createObject("killer");
  GameObject* victim = world.createObject("victim");
  victim->AddComponent<Recorder>();
  auto* k = killer->AddComponent<Recorder>();
  k->destroyOnUpdate = victim;
  k->addOnUpdate = true;
  world.step(0.1f);  // victim updates first (created first), then dies in killer's update
  calls.clear();
  world.step(0.1f);
  // Start calls run ahead of the frame's updates, which is why "late.Start" comes before
  // "killer.Update", though its own Update comes last. The victim's absence shows that the
  // destroyed object is stepped no more.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "killer.Update", "late.Update"}));
  EXPECT_EQ(world.find("victim"), nullptr);
}

TEST_F(ObjectModel, FindingSeesOnlyActiveObjects) {
  GameObject* shown = world.createObject("Bear");
  shown->setTag("Toy");
  GameObject* hidden = world.createObject("Bear");
  hidden->setTag("Toy");
  hidden->SetActive(false);
  auto inner = std::make_unique<GameObject>("Hat");
  inner->AddComponent<Recorder>();
  hidden->addChild(std::move(inner));
  EXPECT_EQ(world.find("Bear"), shown);
  EXPECT_EQ(world.find("Hat"), nullptr);
  EXPECT_EQ(world.findAllWithTag("Toy").size(), 1u);
  // The hat's own active flag was not touched; it is hidden because its parent is inactive.
  EXPECT_EQ(world.findFirstComponent<Recorder>(), nullptr);
  hidden->SetActive(true);
  EXPECT_NE(world.findFirstComponent<Recorder>(), nullptr);
  // GetComponent looks at the object itself, where there is no Recorder; the one on the child is
  // found by GetComponentInChildren.
  EXPECT_EQ(hidden->GetComponent("Recorder"), nullptr);
  EXPECT_NE(hidden->GetComponentInChildren<Recorder>(), nullptr);
}

TEST_F(ObjectModel, DestroyingATransformAloneIsRefused) {
  engine::LogCapture log(runtime.log());
  GameObject* object = world.createObject("o");
  world.destroy(&object->transform());
  // The refused call leaves the transform alive, so a new reference to it still holds.
  EXPECT_TRUE(Ref<engine::Transform>(&object->transform()));
  EXPECT_EQ(log.lines(),
            (std::vector<engine::LogLine>{
                {engine::LogLevel::Warning,
                 "A Transform cannot be destroyed on its own; destroy its scene object"}}));
}

TEST_F(ObjectModel, WorldPositionFollowsParentScaleAndRotation) {
  GameObject* parent = world.createObject("parent");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localRotation = 90;
  parent->transform().localScale = {2, 2, 1};
  auto child = std::make_unique<GameObject>("child");
  child->transform().localPosition = {1, 0, 0};
  GameObject* c = parent->addChild(std::move(child));
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to
  // (0, 2, 0) and moves with the parent to (10, 2, 0).
  const engine::Vector3 p = c->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // The same steps undone: (10, 4, 0) less the parent's position is (0, 4, 0), turned back it is
  // (4, 0, 0), and halved it gives the local (2, 0, 0).
  c->transform().setPosition({10, 4, 0});
  EXPECT_NEAR(c->transform().localPosition.x, 2, 1e-5);
  EXPECT_NEAR(c->transform().localPosition.y, 0, 1e-5);
}

// An Update that is inherited or private must count as a step, while a class with none, Behaviour
// itself included, must not.
TEST_F(ObjectModel, ClassesTellWhetherTheyHaveAPerFrameStep) {
  struct Case {
    const engine::ClassInfo& cls;
    bool hasUpdate;
  };
  const Case cases[] = {
      {Recorder::StaticClass(), true},           {InheritedStep::StaticClass(), true},
      {PrivateStep::StaticClass(), true},        {DataOnly::StaticClass(), false},
      {engine::Transform::StaticClass(), false}, {engine::Behaviour::StaticClass(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cls.hasUpdate, c.hasUpdate) << c.cls.name;
}

TEST_F(ObjectModel, InheritedAndPrivateStepsRunAndAThrowingStepDoesNotStopTheOthers) {
  auto* thrower = world.createObject("thrower")->AddComponent<PrivateStep>();
  thrower->fail = true;
  world.createObject("heir")->AddComponent<InheritedStep>();
  world.createObject("plain")->AddComponent<DataOnly>();
  // The Start calls and the first throw happen here, before `calls` is cleared and the log is
  // captured, so the two steps below account for exactly two errors.
  world.step(0.1f);
  calls.clear();
  engine::LogCapture log(runtime.log());
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"thrower.Update", "heir.Update", "thrower.Update",
                                             "heir.Update"}));
  // Asserted, not expected, because the lines below index into the list.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines()[0].message,
            "the kite string snapped (in Update of PrivateStep on \"thrower\")");
}

TEST_F(ObjectModel, AComponentSwitchedOffStopsSteppingUntilSwitchedOnAgain) {
  GameObject* a = world.createObject("a");
  auto* r = a->AddComponent<Recorder>();
  world.step(0.1f);
  calls.clear();
  r->setEnabled(false);
  world.step(0.1f);
  r->setEnabled(true);
  world.step(0.1f);
  r->enabled = false;  // written without the switch: no step either
  world.step(0.1f);
  // One OnDisable, from the first setEnabled(false). Writing the field directly stops the stepping
  // but calls no hook.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

// Three of one class, one of another, then the first class again: grouping all PrivateSteps
// together would put p4 before r. The throw in p2 must not cost p3 its turn.
TEST_F(ObjectModel, StepsRunInWakeOrderAcrossStretchesOfOneClassAndPastAThrowInOne) {
  world.createObject("p1")->AddComponent<PrivateStep>();
  world.createObject("p2")->AddComponent<PrivateStep>()->fail = true;
  world.createObject("p3")->AddComponent<PrivateStep>();
  world.createObject("r")->AddComponent<Recorder>();
  world.createObject("p4")->AddComponent<PrivateStep>();
  world.step(0.1f);
  calls.clear();
  engine::LogCapture log(runtime.log());
  world.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"p1.Update", "p2.Update", "p3.Update", "r.Update",
                                             "p4.Update"}));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ObjectModel, ComponentsWokenByAStepStartNextFrameWhileTheListGrowsUnderThePass) {
  auto* first = world.createObject("first")->AddComponent<Spawner>();
  world.step(0.1f);  // it starts, and its first step wakes a hundred more
  // Collected after the spawning frame. No more are made later, so these pointers cover every
  // Spawner in the next step as well.
  const std::vector<Spawner*> all = world.findAllComponents<Spawner>();
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all.back()->steps, 0) << "not stepped in the frame that woke it";
  world.step(0.1f);
  // The first has stepped in both frames, the hundred others in the second one alone.
  for (const Spawner* s : all) EXPECT_EQ(s->steps, s == first ? 2 : 1);
}

}  // namespace
