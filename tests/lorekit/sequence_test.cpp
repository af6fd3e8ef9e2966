/*
 * Checks how a LorekitSequence plays its script: running actions in order, stopping at a trigger
 * that does not pass, following jumps, and resolving the objects its events refer to. A test files
 * a script in the world, adds a sequence naming it, calls Initialize, which clones the events into
 * allActions, and then calls SequenceUpdate once per simulated frame. That call returns true once
 * the list has ended and false while something still waits. Actions leave their traces in the
 * global journal, while triggers are inspected through the clones in allActions, since the events
 * a test builds are moved into the script.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "lorekit/actions/jump.h"
#include "lorekit/reflection.h"
#include "lorekit/spine_fixture.h"

namespace {

using namespace spine_test;
using Brimwood::Lorekit::Jump;
using Brimwood::Lorekit::LorekitSequence;

// `to` is a zero-based position in the script's event list; BranchResults below pins down -1 and
// positions past the end.
std::unique_ptr<Jump> jump(int32_t to) {
  auto j = std::make_unique<Jump>();
  j->jumpTo = to;
  return j;
}

// With `open` true the gate passes at its first check without having been sent a value. The flag
// is a stored field, so it survives the cloning done by Initialize.
std::unique_ptr<GateTrigger> gate(bool open = false) {
  auto g = std::make_unique<GateTrigger>();
  g->open = open;
  return g;
}

// Hands a value to its own sequence while it runs: the value must be lost.
class SelfTrigger : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(SelfTrigger, Brimwood::Lorekit::LorekitAction)
 public:
  void DoEnable(LorekitSequence& sequence) override { sequence.Trigger("open"); }
};

// Files an object in the runtime table under "shared".
class FileAction : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(FileAction, Brimwood::Lorekit::LorekitAction)
 public:
  void DoEnable(LorekitSequence& sequence) override {
    // Looks the bear up when the action runs, so an object of that name has to be in the world by
    // then, and events that read "shared" must come later in the list.
    sequence.runtimeObjects["shared"] = sequence.world()->find("bear");
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(SelfTrigger, "SelfTrigger")
ENGINE_DEFINE_CLASS(FileAction, "FileAction")

namespace {

class Sequence : public ::testing::Test {
 protected:
  // The journal outlives a single test, so labels left by an earlier one would break the exact
  // comparisons here.
  void SetUp() override { journal().clear(); }
  // Returns a sequence that is already initialized. A test that expects messages from Initialize
  // must start its LogCapture before calling this, and one that sets cachedObjects first has to
  // build the sequence by hand.
  LorekitSequence* load(std::vector<std::unique_ptr<Brimwood::Lorekit::LorekitEvent>> list) {
    addScript(world, "script", std::move(list));
    LorekitSequence* s = addSequence(world, "page", "script");
    s->Initialize();
    return s;
  }
  // Must stay declared before `world`, which is bound to this runtime during construction; members
  // are initialized in declaration order.
  engine::Runtime runtime;
  engine::World& world = runtime.world();
};

TEST_F(Sequence, RunsActionsUpToTheFirstWaitingTriggerAndASatisfiedTriggerCostsNoFrame) {
  LorekitSequence* s =
      load(events(record("A"), record("B"), gate(true), record("C"), gate(), record("D")));
  // One update runs A and B, passes the open gate at position 2, runs C and stops at the closed
  // gate at position 4.
  EXPECT_FALSE(s->SequenceUpdate());
  EXPECT_EQ(journal(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(s->eventIndex, 4);
  auto* waiting = static_cast<GateTrigger*>((*s->allActions)[4].get());
  EXPECT_EQ(waiting->resets, 0);  // not reset when first reached
  s->Trigger("open");
  EXPECT_TRUE(s->SequenceUpdate());
  EXPECT_EQ(waiting->resets, 1);
  EXPECT_EQ(journal().back(), "D");
  // A finished sequence keeps answering true and runs nothing again, so the journal stays at four
  // entries.
  EXPECT_TRUE(s->SequenceUpdate());  // no restart
  EXPECT_EQ(journal().size(), 4u);
}

TEST_F(Sequence, EmptyScriptMissingScriptAndTriggerFirstCases) {
  LorekitSequence* empty = load(events());
  EXPECT_TRUE(empty->SequenceUpdate());

  // A script that cannot be found still counts as initialized. allActions stays unset, unlike the
  // empty list above, and the update reports the sequence as finished instead of waiting forever.
  LorekitSequence* missing = addSequence(world, "lost", "no-such-script");
  missing->Initialize();
  EXPECT_FALSE(missing->allActions.has_value());
  EXPECT_TRUE(missing->alreadyInitialized);
  EXPECT_TRUE(missing->SequenceUpdate());

  LorekitSequence* waiting = load(events(gate(), record("after")));
  EXPECT_FALSE(waiting->SequenceUpdate());
  EXPECT_TRUE(journal().empty());
}

TEST_F(Sequence, BranchResults) {
  struct Case {
    int32_t jumpTo;
    std::vector<std::string> ran;
  };
  // The list is A at 0, the jump at 1 and B at 2, so its length is 3. A target of 2 lands on B,
  // just as going on does, while 3 or anything beyond skips B and finishes.
  const Case cases[] = {
      {-1, {"A", "B"}},  // go on with the next event
      {2, {"A", "B"}},   // own index + 1
      {3, {"A"}},        // the length of the list ends the sequence
      {99, {"A"}},
  };
  for (const Case& c : cases) {
    journal().clear();
    // A fresh world per case keeps the "page" object and "branch" script of one case out of the
    // next.
    engine::Runtime freshRuntime;
    engine::World& fresh = freshRuntime.world();
    addScript(fresh, "branch", events(record("A"), jump(c.jumpTo), record("B")));
    LorekitSequence* s = addSequence(fresh, "page", "branch");
    s->Initialize();
    EXPECT_TRUE(s->SequenceUpdate()) << c.jumpTo;
    EXPECT_EQ(journal(), c.ran) << c.jumpTo;
  }
}

TEST_F(Sequence, ACycleOfActionsAndBranchesIsCutEachFrameWithAnError) {
  engine::LogCapture log(runtime.log());
  LorekitSequence* s = load(events(record("spin"), jump(0)));
  // With no trigger in the loop, the jump to 0 would keep a single update running forever. The
  // update gives up instead, logs one error naming the object, and returns false because the list
  // has not ended.
  EXPECT_FALSE(s->SequenceUpdate());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].message.find("Sequence on object page"), std::string::npos);
  EXPECT_FALSE(s->SequenceUpdate());  // and goes on in the next frame
}

TEST_F(Sequence, ABrokenEntryIsReportedAndPassedOver) {
  engine::LogCapture log(runtime.log());
  auto list = events(record("A"));
  // Pushed separately because events() deduces its element types from unique_ptr arguments and
  // cannot take a bare nullptr.
  list.push_back(nullptr);
  list.push_back(record("C"));
  // The capture already runs here because the broken entry is reported during Initialize, not when
  // it is reached. The reported position is zero-based: A is 0, the null entry 1.
  LorekitSequence* s = load(std::move(list));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "There is a broken event in the Lorekit script! It is at position 1"));
  EXPECT_TRUE(s->SequenceUpdate());
  EXPECT_EQ(journal(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(Sequence, InitializingTwiceWarnsAndKeepsTheFirstState) {
  LorekitSequence* s = load(events(record("A")));
  // The key is the marker: a second Initialize that rebuilt the state would drop it. Its null
  // value does not matter, since the check below counts keys.
  s->runtimeObjects["kept"] = nullptr;
  engine::LogCapture log(runtime.log());
  s->Initialize();
  EXPECT_TRUE(
      log.contains(engine::LogLevel::Warning,
                   "Lorekit Warning: Sequence on object page has already been initialized."));
  EXPECT_EQ(s->runtimeObjects.count("kept"), 1u);
}

TEST_F(Sequence, TheScriptAssetIsReleasedOnceItsEventsAreCloned) {
  LorekitSequence* s = load(events(record("A")));
  // The events must therefore be copies that do not depend on the asset; the label read below
  // still has to be there after the release.
  EXPECT_FALSE(world.resources().isLoaded("Resources/Lorekit/script_Resource"));
  ASSERT_EQ(s->allActions->size(), 1u);
  EXPECT_EQ(static_cast<RecordAction*>((*s->allActions)[0].get())->label, "A");
}

TEST_F(Sequence, AValueSentWhileAnActionOfTheSequenceRunsIsLost) {
  LorekitSequence* s = load(events(std::make_unique<SelfTrigger>(), gate()));
  // The first action sends "open" while the gate stands next in the list. Had the value been
  // queued or passed ahead, the gate would have opened and this update would return true.
  EXPECT_FALSE(s->SequenceUpdate());
  auto* waiting = static_cast<GateTrigger*>((*s->allActions)[1].get());
  EXPECT_TRUE(waiting->received.empty());
}

// An event finds its objects in two steps: its eventGuid selects a table in cachedObjects, and the
// target's name selects an entry in that table. A Dictionary reference reads runtimeObjects by
// dictionaryName instead.
TEST_F(Sequence, BindingsComeFromCachedObjectsAndTheRuntimeTableIsSharedByAllEvents) {
  engine::GameObject* bear = world.createObject("bear");
  auto bound = std::make_unique<ProbeAction>();
  bound->eventGuid = "probe-static";
  bound->target.name = "hero";
  auto filer = std::make_unique<FileAction>();
  filer->eventGuid = "file";
  auto shared = std::make_unique<ProbeAction>();
  shared->eventGuid = "probe-shared";
  shared->target.referenceType = Brimwood::Lorekit::LorekitEvent::ReferenceType::Dictionary;
  shared->target.dictionaryName = "shared";
  auto unbound = std::make_unique<ProbeAction>();
  // Asks for the same "hero" as the first probe, so the guid absent from cachedObjects is what
  // makes it find nothing.
  unbound->eventGuid = "not-in-cached-objects";
  unbound->target.name = "hero";
  addScript(world, "bound",
            events(std::move(bound), std::move(filer), std::move(shared), std::move(unbound)));
  LorekitSequence* s = addSequence(world, "page", "bound");
  StringObjectDictionary heroTable;
  heroTable.keyList = {"hero"};
  heroTable.valueList = {engine::Ref<engine::Object>(bear)};
  // keyList and valueList are parallel: "probe-static" gets heroTable, the other two guids get
  // empty tables. "probe-shared" can thus find the bear only through the runtime table.
  s->cachedObjects.keyList = {"probe-static", "file", "probe-shared"};
  s->cachedObjects.valueList = {heroTable, {}, {}};
  s->Initialize();
  EXPECT_TRUE(s->SequenceUpdate());
  EXPECT_EQ(journal(), (std::vector<std::string>{"found bear", "found bear", "none"}));
}

// Replacing cachedObjects after Initialize, by assignment or through Reflection, must not
// leave events reading freed tables: they read the tables the sequence holds now.
TEST_F(Sequence, EventsReadTheCachedObjectsTheSequenceHoldsNow) {
  engine::GameObject* bear = world.createObject("bear");
  engine::GameObject* fox = world.createObject("fox");
  auto tableFor = [](std::vector<std::string> guids, engine::GameObject* hero) {
    StringObjectDictionary heroTable;
    heroTable.keyList = {"hero"};
    heroTable.valueList = {engine::Ref<engine::Object>(hero)};
    ObjectReferenceDictionary cached;
    // Copied rather than moved, because the next line still needs the size of `guids`.
    cached.keyList = guids;
    cached.valueList.assign(guids.size(), heroTable);
    return cached;
  };
  using Replace = void (*)(LorekitSequence&, ObjectReferenceDictionary);
  const std::pair<const char*, Replace> ways[] = {
      {"assigned",
       [](LorekitSequence& s, ObjectReferenceDictionary d) { s.cachedObjects = std::move(d); }},
      {"through Reflection", [](LorekitSequence& s, ObjectReferenceDictionary d) {
         Brimwood::Lorekit::Reflection::SetPrivateFieldValue(&s, "cachedObjects", std::move(d));
       }}};
  for (const auto& [how, replace] : ways) {
    SCOPED_TRACE(how);
    journal().clear();
    auto probe = [](const char* guid) {
      auto p = std::make_unique<ProbeAction>();
      p->eventGuid = guid;
      p->target.name = "hero";
      return p;
    };
    // The gate splits the run in two, so that the tables can be replaced after the first probe has
    // read them and before the other two do. `how` doubles as the script's name, giving each way
    // its own asset.
    addScript(world, how, events(probe("first"), gate(), probe("second"), probe("third")));
    LorekitSequence* s = addSequence(world, "page", how);
    s->cachedObjects = tableFor({"first", "second", "third"}, bear);
    s->Initialize();
    EXPECT_FALSE(s->SequenceUpdate());
    // The new tables know only "second", now bound to the fox. The second probe must find the fox,
    // and the third, whose guid is gone, must find nothing; a bear in either place would mean the
    // old tables were still read.
    replace(*s, tableFor({"second"}, fox));
    s->Trigger("open");
    EXPECT_TRUE(s->SequenceUpdate());
    EXPECT_EQ(journal(), (std::vector<std::string>{"found bear", "found fox", "none"}));
  }
}

}  // namespace
