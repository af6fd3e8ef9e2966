/*
 * Steps a world frame by frame to check how a controller works through its containers: when it
 * moves on, destroys, clones a template or changes the scene, and how the dispatch keeps its list
 * of controllers. Scripts are filed by name and picked up by sequences; their record events write
 * to the shared journal, which shows what ran and in which order. Gates hold a sequence back until
 * the dispatch delivers a value. Controllers join the dispatch while the world steps, so a test
 * steps a frame before it triggers one.
 */
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_dispatch.h"
#include "lorekit/spine_fixture.h"

namespace {

using namespace spine_test;
using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitDispatch;
using Brimwood::Lorekit::LorekitSequence;
using Behavior = LorekitController::SequenceBehavior;

std::unique_ptr<GateTrigger> gate() {
  return std::make_unique<GateTrigger>();
}

class Controller : public ::testing::Test {
 protected:
  // The journal outlives a single test, so it is emptied before each one. settings() is static
  // because it is called while the fixture is still being constructed.
  Controller() : runtime(settings()) { journal().clear(); }

  static engine::WorldSettings settings() {
    engine::WorldSettings s;
    s.sceneList = {"01_Intro", "02_Next", "03_Other"};
    return s;
  }

  LorekitController* controller(const std::string& id,
                                std::vector<LorekitController::SequenceContainer> containers) {
    // The world owns the controller. The returned pointer is good only until the controller's
    // scene is replaced, so a test that looks later holds a Ref instead.
    auto* c = world.createObject("controller")->AddComponent<LorekitController>();
    c->identifier = id;
    // Running past the last container shows up as a change of the active scene to "02_Next".
    c->nextSceneName = "02_Next";
    c->allSequences = std::move(containers);
    return c;
  }
  void frame() { world.step(kFrame); }

  engine::Runtime runtime;
  engine::World& world = runtime.world();
};

// Covers two kinds of empty container: one that never had a sequence and one whose sequence was
// destroyed. Neither may hold the controller up.
TEST_F(Controller, OnlyEmptyContainersLoadTheNextSceneAtStartUp) {
  LorekitSequence* gone = addSequence(world, "gone", "none");
  world.destroy(gone->gameObject());
  engine::Ref<LorekitController> c =
      controller("only-empty", {{}, {engine::Ref<LorekitSequence>(gone)}});
  world.setActiveSceneName("01_Intro", 0);
  frame();  // Start runs, asks for the next scene; it loads at the end of this frame
  EXPECT_EQ(world.activeSceneName(), "02_Next");
  EXPECT_FALSE(c);  // went with its scene
}

TEST_F(Controller, ADestroyContainerPausesUntilTheUnloadHasFinished) {
  addScript(world, "first", events(record("first")));
  addScript(world, "second", events(record("second")));
  LorekitSequence* first = addSequence(world, "first", "first");
  LorekitSequence* second = addSequence(world, "second", "second");
  // Taken while the object is alive; the Ref turns false once the object is destroyed, which the
  // raw pointer could not show.
  engine::Ref<engine::GameObject> firstObject(first->gameObject());
  auto* c = controller("destroy-pause", {{first, false, Behavior::Destroy}, {second}});
  world.setActiveSceneName("01_Intro", 0);

  frame();  // first runs and ends; its tree is destroyed and the unload starts
  EXPECT_EQ(journal(), (std::vector<std::string>{"first"}));
  EXPECT_FALSE(firstObject);
  EXPECT_TRUE(c->unloadingAssets);
  EXPECT_FALSE(c->allSequences[0].sequence);
  frame();  // the unload finished at the end of the last frame; the routine resumes now
  EXPECT_FALSE(c->unloadingAssets);
  // Resuming after the unload takes this frame for itself: second has not recorded yet and runs in
  // the next one.
  EXPECT_EQ(journal().size(), 1u);
  EXPECT_EQ(world.activeSceneName(), "01_Intro");
  frame();  // second runs and ends; after the last sequence the next scene loads
  EXPECT_EQ(journal(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(world.activeSceneName(), "02_Next");
}

TEST_F(Controller, ATemplateIsClonedWhenItsTurnComesAndItsBindingsComeFromTheClone) {
  // The gate keeps the first container busy, so the frame before the trigger can show that the
  // template is still untouched.
  addScript(world, "wait", events(gate()));
  auto probe = std::make_unique<ProbeAction>();
  probe->eventGuid = "probe";
  probe->target.name = "toy";
  addScript(world, "template", events(std::move(probe)));
  LorekitSequence* waiting = addSequence(world, "waiting", "wait");
  LorekitSequence* templ = addSequence(world, "template", "template");
  engine::GameObject* toy =
      templ->gameObject()->addChild(std::make_unique<engine::GameObject>("toy"));
  StringObjectDictionary table;
  table.keyList = {"toy"};
  table.valueList = {engine::Ref<engine::Object>(toy)};
  // Two lookups lead to the toy: the event id "probe" picks the table, then the reference name
  // "toy" picks the object in it. The object's own name plays no part, so it can be renamed below.
  templ->cachedObjects.keyList = {"probe"};
  templ->cachedObjects.valueList = {table};
  toy->setName("template toy");
  auto* c = controller("template", {{waiting}, {templ, true}});
  world.setActiveSceneName("01_Intro", 0);

  frame();
  EXPECT_FALSE(templ->alreadyInitialized);  // not before its turn
  // The second argument is the identifier of the controller, not the name of the sequence or its
  // script.
  LorekitDispatch::of(runtime).Trigger("open", "template");
  frame();  // the waiting sequence ends; the template is cloned and initialised
  LorekitSequence* clone = c->allSequences[1].sequence.get();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, templ);
  EXPECT_FALSE(templ->alreadyInitialized);
  EXPECT_TRUE(clone->alreadyInitialized);
  // Renamed after the cloning, so the two toys now differ by name. A binding still pointing into
  // the template would record "found original toy".
  toy->setName("original toy");
  frame();
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0], "found template toy");  // the clone's copy, not the original
}

TEST_F(Controller, ATemplateHoldingItsOwnControllerIsRefusedAndCountsAsFinished) {
  for (const bool onTheRoot : {true, false}) {
    SCOPED_TRACE(onTheRoot ? "controller on the template's root" : "controller on a child");
    // Each pass gets a runtime of its own, so the first pass leaves no objects behind that would
    // disturb the root count or the script names of the second.
    engine::Runtime own(settings());
    engine::World& w = own.world();
    journal().clear();
    addScript(w, "template", events(record("template")));
    addScript(w, "after", events(record("after")));
    LorekitSequence* templ = addSequence(w, "template", "template");
    LorekitSequence* after = addSequence(w, "after", "after");
    engine::GameObject* holder =
        onTheRoot ? templ->gameObject()
                  : templ->gameObject()->addChild(std::make_unique<engine::GameObject>("holder"));
    auto* c = holder->AddComponent<LorekitController>();
    c->identifier = "self-holding";
    c->allSequences = {{templ, true}, {after}};
    // Counted before Start runs; a clone would add a root object and raise the number.
    const size_t roots = w.rootCount();
    engine::LogCapture log(own.log());

    w.step(kFrame);  // Start refuses the template; it counts as finished
    EXPECT_EQ(log.count(engine::LogLevel::Error,
                        "Lorekit Error: the template of sequence 0 on controller " +
                            std::string(c->objectName()) +
                            " holds the controller itself; it is not cloned."),
              1u)
        << testing::PrintToString(log.messages());
    EXPECT_EQ(w.rootCount(), roots) << "nothing was cloned";
    // The refused template used up the first frame, and "after" runs in this one. Its entry proves
    // that the controller moved on instead of stopping at the refusal.
    w.step(kFrame);
    EXPECT_EQ(journal(), (std::vector<std::string>{"after"}));
  }
}

TEST_F(Controller, AValueArrivingDuringTheUnloadGoesToTheNextContainer) {
  addScript(world, "first", events(record("first")));
  addScript(world, "second", events(gate(), record("second")));
  LorekitSequence* first = addSequence(world, "first", "first");
  LorekitSequence* second = addSequence(world, "second", "second");
  controller("during-unload", {{first, false, Behavior::Destroy}, {second}});
  frame();
  // Sent between the end of first and the start of second, while the unload is pending. Had the
  // value gone to the finished container, second's gate would stay shut and the journal would end
  // at "first".
  LorekitDispatch::of(runtime).Trigger("open", "during-unload");
  frame();
  frame();
  EXPECT_EQ(journal(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Controller, ForceSceneChangeDestroysRemainingDestroyContainersAndLoadsAfterTheUnload) {
  addScript(world, "wait", events(gate(), record("never")));
  addScript(world, "later", events(record("never later")));
  LorekitSequence* current = addSequence(world, "current", "wait");
  LorekitSequence* later = addSequence(world, "later", "later");
  LorekitSequence* templ = addSequence(world, "template", "later");
  // Three cases at once: the running container, one whose turn has not come, and a template. All
  // are marked Destroy, so only the template flag can spare the third.
  auto* c = controller("force", {{current, false, Behavior::Destroy},
                                 {later, false, Behavior::Destroy},
                                 {templ, true, Behavior::Destroy}});
  world.setActiveSceneName("01_Intro", 0);
  frame();
  c->ForceSceneChange("03_Other", "03_other");
  // The controller's fields are read before the next frame, since a scene change takes the
  // controller with it.
  EXPECT_FALSE(c->allSequences[0].sequence);
  EXPECT_FALSE(c->allSequences[1].sequence);
  EXPECT_TRUE(c->allSequences[2].sequence);  // templates are left alone
  // One past the last index, 2, so no container is left to run.
  EXPECT_EQ(c->sequenceIndex, 3);
  EXPECT_EQ(c->nextSceneAssetBundle, "03_other");
  // Two frames are needed: one for the unload to finish and one for the scene to change.
  frame();
  frame();
  EXPECT_EQ(world.activeSceneName(), "03_Other");
  EXPECT_TRUE(journal().empty());
}

TEST_F(Controller, ForceSceneChangeWithNothingToDestroyChangesTheSceneAtOnce) {
  addScript(world, "wait", events(gate(), record("never")));
  LorekitSequence* current = addSequence(world, "current", "wait");
  // No Destroy behaviour is given, so there is no unload to wait for and one frame is enough,
  // against two in the test above.
  auto* c = controller("force-now", {{current}});
  world.setActiveSceneName("01_Intro", 0);
  frame();
  c->ForceSceneChange("03_Other", "");
  frame();
  EXPECT_EQ(world.activeSceneName(), "03_Other");
  EXPECT_TRUE(journal().empty());
}

TEST(Dispatch, TheLatestRegistrationWinsInPlaceAndDeadControllersAreSkipped) {
  journal().clear();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto makeController = [&](const std::string& id, const std::string& script) {
    addScript(world, script, events(std::make_unique<GateTrigger>(), record(script)));
    LorekitSequence* s = addSequence(world, script, script);
    auto* c = world.createObject(id)->AddComponent<LorekitController>();
    c->identifier = id;
    c->allSequences = {{s}};
    return c;
  };
  auto& dispatch = LorekitDispatch::of(runtime);
  makeController("dispatch-a", "a1");
  // One step per controller fixes the order of registration: "dispatch-a" first, then
  // "dispatch-b".
  world.step(kFrame);
  auto* b = makeController("dispatch-b", "b");
  world.step(kFrame);
  makeController("dispatch-a", "a2");  // replaces the first "dispatch-a"
  world.step(kFrame);
  auto position = [&](const std::string& id) {
    const auto& all = dispatch.allControllers();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].first == id) return static_cast<int>(i);
    return -1;
  };
  // The replacement took over the slot of the first "dispatch-a". Joining at the end would have
  // put it behind "dispatch-b".
  EXPECT_LT(position("dispatch-a"), position("dispatch-b"));
  world.destroy(b->gameObject());
  // The broadcast has to pass over the dead "dispatch-b" and reach only the newer "dispatch-a".
  // The older one still exists with its gate shut, so "a1" must not appear in the journal.
  dispatch.Trigger("open", false);
  dispatch.Trigger("open", "nobody-registered-this");
  world.step(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a2"}));
}

TEST(Dispatch, DeadControllersAreDroppedAndTheirIdentifierJoinsAgainAtTheEnd) {
  journal().clear();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto makeController = [&](const std::string& id) {
    auto* c = world.createObject(id)->AddComponent<LorekitController>();
    c->identifier = id;
    return c;
  };
  auto& dispatch = LorekitDispatch::of(runtime);
  auto* first = makeController("drop-a");
  makeController("drop-b");
  makeController("drop-c");
  world.step(kFrame);
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& [id, controller] : dispatch.allControllers()) out.push_back(id);
    return out;
  };
  ASSERT_EQ(ids(), (std::vector<std::string>{"drop-a", "drop-b", "drop-c"}));
  world.destroy(first->gameObject());
  // No sequence waits for this value; the broadcast is sent for its walk over the list, which
  // drops the dead entry.
  dispatch.Trigger("open", false);
  EXPECT_EQ(ids(), (std::vector<std::string>{"drop-b", "drop-c"}));
  // Dead and not yet passed over by a broadcast: a registration drops it too.
  world.destroy(world.find("drop-c"));
  makeController("drop-a");
  world.step(kFrame);
  // The list went from a, b, c to b, c after the broadcast, then to b, a. The identifier "drop-a"
  // lost its old first place when its entry was dropped.
  EXPECT_EQ(ids(), (std::vector<std::string>{"drop-b", "drop-a"}));
}

}  // namespace
