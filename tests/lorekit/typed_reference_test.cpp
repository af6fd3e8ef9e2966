/*
 * Checks how a typed reference finds its object through two tables: a static one belonging to the
 * event, looked up by the reference's name, and a runtime one on the sequence, looked up by its
 * dictionaryName. Bound ties one event to a sequence, with "bear" as the static key and "found" as
 * the runtime key. A test fills statics, calls bind(), adds runtime entries and then reads with
 * GetData(). The result also depends on the active scene's name and on whether the objects still
 * live.
 */
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "lorekit/spine_fixture.h"

namespace {

using Brimwood::Lorekit::LorekitEvent;
using engine::GameObject;
using engine::Ref;
using RefType = LorekitEvent::ReferenceType;

// An event bound to its sequence's tables, with one reference. `statics` becomes the
// event's static table when bound.
struct Bound {
  spine_test::ProbeAction event;
  StringObjectDictionary statics;
  Brimwood::Lorekit::LorekitSequence* sequence;

  Bound(engine::World& world, RefType type)
      : sequence(world.createObject("page")->AddComponent<Brimwood::Lorekit::LorekitSequence>()) {
    event.eventGuid = "probe";
    event.target.name = "bear";
    event.target.dictionaryName = "found";
    event.target.referenceType = type;
    // Points into this same Bound, so a copied or moved Bound would still refer to the event of
    // the first one.
    event.target.pairedEvent = &event;
  }
  // Files a copy of statics under the event's guid, by which the event finds its own table.
  // Entries put into statics after this call do not reach it.
  void bind() {
    sequence->cachedObjects.keyList = {event.eventGuid};
    sequence->cachedObjects.valueList = {statics};
    event.AssignRelaventObjects(*sequence);
  }
  Brimwood::Lorekit::RuntimeTable& runtime() { return sequence->runtimeObjects; }
};

enum class Entry { Missing, Live, Dead };

struct Case {
  const char* scene;
  RefType type;
  Entry staticEntry;
  Entry runtimeEntry;
  const char* expect;  // "static", "runtime", "empty", "dead"
};

class TypedReferences : public ::testing::TestWithParam<Case> {};

TEST_P(TypedReferences, ResolveByKindAndScene) {
  const Case& c = GetParam();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  world.setActiveSceneName(c.scene);
  GameObject* staticObject = world.createObject("static");
  GameObject* runtimeObject = world.createObject("runtime");
  Bound bound(world, c.type);
  if (c.staticEntry != Entry::Missing) {
    bound.statics.keyList = {"bear"};
    bound.statics.valueList = {Ref<engine::Object>(staticObject)};
  }
  bound.bind();
  if (c.runtimeEntry != Entry::Missing) bound.runtime()["found"] = runtimeObject;
  // Objects are destroyed after the tables are filled, so the entry is still there but its object
  // is gone; that sets Dead apart from Missing.
  if (c.staticEntry == Entry::Dead) world.destroy(staticObject);
  if (c.runtimeEntry == Entry::Dead) world.destroy(runtimeObject);

  Ref<GameObject> result = bound.event.target.GetData();
  const std::string expect = c.expect;
  if (expect == "static") {
    EXPECT_EQ(result.get(), staticObject);
  } else if (expect == "runtime") {
    EXPECT_EQ(result.get(), runtimeObject);
  } else if (expect == "empty") {
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.handle().empty());
  } else {  // dead: the destroyed object itself, which tests like empty
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.isDead());
  }
}

// In 02_Emporium a Dictionary reference needs a live static entry before its runtime entry counts:
// with both live it gives the runtime object, with the static one missing or dead it gives empty.
// In 01_Intro the runtime entry alone decides. A Reference to a destroyed static object stays dead
// in 01_Intro but turns empty in 02_Emporium.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedReferences,
    ::testing::Values(
        Case{"01_Intro", RefType::Reference, Entry::Live, Entry::Missing, "static"},
        Case{"01_Intro", RefType::Reference, Entry::Dead, Entry::Missing, "dead"},
        Case{"01_Intro", RefType::Reference, Entry::Missing, Entry::Live, "empty"},
        Case{"01_Intro", RefType::Dictionary, Entry::Missing, Entry::Live, "runtime"},
        Case{"01_Intro", RefType::Dictionary, Entry::Live, Entry::Missing, "empty"},
        Case{"01_Intro", RefType::Dictionary, Entry::Dead, Entry::Live, "runtime"},
        Case{"02_Emporium", RefType::Reference, Entry::Live, Entry::Missing, "static"},
        Case{"02_Emporium", RefType::Reference, Entry::Dead, Entry::Missing, "empty"},
        Case{"02_Emporium", RefType::Dictionary, Entry::Live, Entry::Live, "runtime"},
        Case{"02_Emporium", RefType::Dictionary, Entry::Missing, Entry::Live, "empty"},
        Case{"02_Emporium", RefType::Dictionary, Entry::Dead, Entry::Live, "empty"}));

TEST(TypedReference, AnEntryOfAnotherClassResolvesToEmpty) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  Bound bound(world, RefType::Reference);
  bound.statics.keyList = {"bear"};
  bound.statics.valueList = {Ref<engine::Object>(&world.createObject("o")->transform())};
  bound.bind();
  EXPECT_FALSE(bound.event.target.GetData());
  EXPECT_FALSE(bound.event.target.GetData().isDead());
}

TEST(TypedReference, AnEventWithoutTablesResolvesToEmpty) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  Bound bound(world, RefType::Dictionary);
  EXPECT_FALSE(bound.event.target.GetData());
}

TEST(TypedReference, SetDataFillsTheTablesItsKindUses) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  GameObject* bear = world.createObject("bear");
  Bound dictionary(world, RefType::Dictionary);
  dictionary.bind();
  dictionary.event.target.SetData(bear);
  EXPECT_EQ(dictionary.event.relaventObjects()->dictionary.count("bear"), 0u);
  EXPECT_EQ(dictionary.runtime().at("found").get(), bear);

  // This Bound has a sequence of its own, so the "found" entry checked below comes from this
  // SetData, which fills both tables; the Dictionary kind above filled just the runtime one.
  Bound reference(world, RefType::Reference);
  reference.bind();
  reference.event.target.SetData(bear);
  EXPECT_EQ(reference.event.relaventObjects()->dictionary.at("bear").get(), bear);
  EXPECT_EQ(reference.runtime().at("found").get(), bear);
}

TEST(SerializableDictionary, InitializeBuildsOnceAndIgnoresLaterListChanges) {
  StringObjectDictionary map;
  // The repeated "a" folds into one entry and the fourth value has no key, so three keys and four
  // values give two entries.
  map.keyList = {"a", "b", "a"};
  map.valueList = {{}, {}, {}, {}};
  map.Initialize();
  EXPECT_EQ(map.dictionary.size(), 2u);
  map.keyList.push_back("c");
  map.valueList.push_back({});
  map.Initialize();
  EXPECT_EQ(map.dictionary.count("c"), 0u);
}

}  // namespace
