/*
 * Drives a clip player directly, without an animator and without stepping the world, and checks
 * what it does to an object. Playing a clip poses the object at time 0; advancing moves the time,
 * poses again and fires the events passed on the way, while setting the time only poses. Tracks
 * find their object by a path from the animated one, and sprites and colours go to whichever of
 * its components can show them. The remaining tests cover warnings, looping, very large steps and
 * which components hear an event.
 */
#include "engine/animation/clip_player.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_fixture.h"  // tests/engine/animation
#include "engine/log/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "story/finishes_within.h"

namespace {

// Has a stored reference named "sprite" that takes something other than a sprite.
class ClipSlot : public engine::Behaviour {
  ENGINE_CLASS(ClipSlot, engine::Behaviour)
 public:
  // Has the name a sprite track looks for but the wrong type, so matching by name alone would put
  // a sprite into a reference to a clip.
  engine::Ref<engine::AnimationClip> sprite;

  static void DeclareFields(engine::FieldList<ClipSlot>& fields) {
    fields.stored<&ClipSlot::sprite>("sprite");
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(ClipSlot, "ClipSlot")

namespace {

using namespace animation_test;
using engine::Keyframe;
using engine::Vector3;

// The player is advanced by the tests themselves, so time passes only by the amounts they give.
struct PlayerScene {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  engine::GameObject* bear = world.createObject("Bear");
  Listener* listener = bear->AddComponent<Listener>();
  engine::ClipPlayer player;
};

TEST(ClipPlayer, SamplesNumbersLinearlyAndFlagsSteppedAtTheScrubbedTime) {
  PlayerScene scene;
  auto arm = std::make_unique<engine::GameObject>("Arm");
  // The hand goes in while the arm is still owned here. Adding a child returns it, so the search
  // for "Hand" on the next line starts at the arm.
  arm->addChild(std::make_unique<engine::GameObject>("Hand"));
  engine::GameObject* hand = scene.bear->addChild(std::move(arm))->findChild("Hand");
  auto clip = makeClip("wave", 2, false);
  // An empty path means the animated object itself; "Arm/Hand" further down names a child of a
  // child.
  clip->positionTracks = {track<Vector3>("", {{0, {0, 0, 0}}, {1, {10, -4, 0}}, {2, {10, 0, 0}}})};
  // The first key is at 1, so before that time the scale holds that key's value.
  clip->scaleTracks = {track<Vector3>("Arm", {{1, {1, 1, 1}}, {2, {3, 1, 1}}})};
  clip->rotationTracks = {track<float>("Arm/Hand", {{0, 0}, {2, 90}})};
  clip->activeTracks = {track<bool>("Arm/Hand", {{0, true}, {1.5f, false}})};
  scene.player.play(*clip, *scene.bear);

  struct Case {
    float time;
    Vector3 position;
    float armScaleX;
    float handRotation;
    bool handActive;
  };
  // At 1.5 the position is halfway between the keys at 1 and 2, so y is halfway from -4 to 0,
  // which is -2. The flag does not blend: it changes exactly at its key. The last case goes back
  // in time and must switch the hand on again, so a pose depends on the time alone and not on what
  // was shown before.
  const Case cases[] = {
      {0, {0, 0, 0}, 1, 0, true},
      {0.5f, {5, -2, 0}, 1, 22.5f, true},
      {1, {10, -4, 0}, 1, 45, true},
      {1.5f, {10, -2, 0}, 2, 67.5f, false},
      {2, {10, 0, 0}, 3, 90, false},
      {5, {10, 0, 0}, 3, 90, false},  // clamped to the end
      {1.25f, {10, -3, 0}, 1.5f, 56.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    scene.player.setTime(c.time);
    EXPECT_EQ(scene.bear->transform().localPosition, c.position);
    EXPECT_FLOAT_EQ(hand->parent()->transform().localScale.x, c.armScaleX);
    // Checked also while the hand is inactive: being switched off does not keep its rotation from
    // being set.
    EXPECT_FLOAT_EQ(hand->transform().localRotation, c.handRotation);
    EXPECT_EQ(hand->activeSelf(), c.handActive);
  }
  EXPECT_TRUE(scene.listener->heard.empty()) << "scrubbing fires no events";
}

TEST(ClipPlayer, StepsTheSpriteOfTheTargetsRendererAndImage) {
  PlayerScene scene;
  auto* renderer = scene.bear->AddComponent<engine::SpriteRenderer>();
  auto* image = scene.bear->AddComponent<engine::Image>();
  engine::Sprite open, shut;
  auto clip = makeClip("blink", 1, true);
  clip->spriteTracks = {track<engine::Ref<engine::Asset>>("", {{0, &open}, {0.8f, &shut}})};
  scene.player.play(*clip, *scene.bear);
  // The sprite is there before the first advance, since playing a clip already applies its pose at
  // 0.
  EXPECT_EQ(renderer->sprite().get(), &open);
  scene.player.advance(0.79f);
  EXPECT_EQ(renderer->sprite().get(), &open);
  // From 0.79 to 0.81, past the key at 0.8.
  scene.player.advance(0.02f);
  EXPECT_EQ(renderer->sprite().get(), &shut);
  EXPECT_EQ(image->sprite().get(), &shut);
  scene.player.advance(0.2f);  // wrapped
  EXPECT_EQ(renderer->sprite().get(), &open);
}

TEST(ClipPlayer, ASpriteGoesOnlyIntoAFieldThatTakesSprites) {
  PlayerScene scene;
  auto* slot = scene.bear->AddComponent<ClipSlot>();
  engine::Sprite open;
  auto clip = makeClip("blink", 1, true);
  clip->spriteTracks = {track<engine::Ref<engine::Asset>>("", {{0, &open}})};
  engine::LogCapture log;
  scene.player.play(*clip, *scene.bear);
  EXPECT_TRUE(slot->sprite.handle().empty());
  EXPECT_EQ(slot->sprite.get(), nullptr);
  // The slot does not count as something that shows a sprite, so the player warns as if the
  // component were not there.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "Bear: the clip \"blink\" animates a sprite, but no component of the object "
                "shows one"}));
}

TEST(ClipPlayer, TintsAndFadesTheTargetsRendererAndImage) {
  PlayerScene scene;
  auto* renderer = scene.bear->AddComponent<engine::SpriteRenderer>();
  auto* image = scene.bear->AddComponent<engine::Image>();
  auto clip = makeClip("blush", 1, false);
  clip->colorTracks = {track<engine::Rgba>("", {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}})};
  clip->opacityTracks = {track<float>("", {{0, 1}, {1, 0}})};
  scene.player.play(*clip, *scene.bear);
  // Halfway, the colour track gives (1, 0.5, 0.5, 1) and the opacity track gives 0.5.
  scene.player.advance(0.5f);
  // Opacity comes after colour, so it has the last word on `a`.
  EXPECT_EQ(renderer->color, (engine::Rgba{1, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(image->color, renderer->color);
}

TEST(ClipPlayer, WarnsOnceAboutWhatTheObjectLacks) {
  PlayerScene scene;
  auto clip = makeClip("wave", 1, true);
  clip->positionTracks = {track<Vector3>("Tail", {{0, {1, 1, 1}}})};
  clip->colorTracks = {track<engine::Rgba>("", {{0, {1, 0, 0, 1}}})};
  clip->events = {{0, "Squeak", "", 0, 0, {}}};
  // Has to exist before the clip is played, as warnings may come from that call already.
  engine::LogCapture log;
  scene.player.play(*clip, *scene.bear);
  // Runs for 2.5 seconds, so the event at 0 is due three times and the tracks are applied at every
  // advance; still each problem is logged once.
  for (int i = 0; i < 5; ++i) scene.player.advance(0.5f);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "Bear: the clip \"wave\" animates \"Tail\", which it does not have",
                "Bear: the clip \"wave\" animates a colour, but no component of the object has one",
                "Bear: no component has the operation \"Squeak\" that the clip \"wave\" calls"}));
}

// Events at 0, 0.3, 0.6 and the end (1) of a one-second clip; one string per advance.
TEST(ClipPlayer, FiresEachEventOnceEachTimePlaybackPassesIt) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<float> advances;
    std::vector<std::string> heard;
  };
  // A step fires what lies from its start up to but not including its end, except that the end of
  // the clip itself counts. In the looping case 0.9 + 0.2 passes the end, giving "d", then wraps
  // to 0.1, giving "a"; the next 0.25 reaches 0.35 and gives "b". A step of 2.5 is two whole
  // passes and half of a third. A step of 0 passes nothing, not even the event at 0.
  const Case cases[] = {
      {"frame by frame", false, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {"a", "b", "c", "d", ""}},
      {"a jump over several", false, {0.9f, 0.5f, 0.5f}, {"a b c", "d", ""}},
      {"a loop wraps", true, {0.9f, 0.2f, 0.25f}, {"a b c", "d a", "b"}},
      {"a jump over whole passes", true, {2.5f}, {"a b c d a b c d a b"}},
      {"speed 0 holds", false, {0, 0}, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene scene;
    auto clip = makeClip("steps", 1, c.loop);
    clip->events = {say(0, "a"), say(0.3f, "b"), say(0.6f, "c"), say(1, "d")};
    scene.player.play(*clip, *scene.bear);
    std::vector<std::string> heard;
    for (float step : c.advances) {
      // Emptied before every advance, so each string holds only what that advance fired.
      scene.listener->heard.clear();
      scene.player.advance(step);
      std::string words;
      for (const std::string& h : scene.listener->heard)
        words += (words.empty() ? "" : " ") + h.substr(0, h.find('@'));
      heard.push_back(words);
    }
    EXPECT_EQ(heard, c.heard);
  }
}

// Steps that dwarf a looping clip: below the spacing of float times, taking a length off
// the time changes nothing, so wrapping pass by pass would never end.
TEST(ClipPlayer, AStepOverCountlessPassesEndsAndFiresAtMostTheCappedPasses) {
  struct Case {
    const char* name;
    float length, speed;
  };
  // One frame of 1/30 s is about 3.3 million passes of the 1e-8 s clip, and about 33 million
  // passes at speed 1e9. With endless speed there is no finite number of passes at all.
  const Case cases[] = {
      {"a clip of 1e-30 s", 1e-30f, 1},
      {"a clip of 1e-8 s", 1e-8f, 1},
      {"speed 1e9", 1, 1e9f},
      {"an endless speed", 1, std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto play = [&](PlayerScene& scene, engine::AnimationClip& clip) {
      scene.player.play(clip, *scene.bear);
      scene.player.setSpeed(c.speed);
      for (int frame = 0; frame < 3; ++frame) scene.player.advance(1.0f / 30);
    };
    auto clip = makeClip("blink", c.length, true);
    clip->events = {say(0, "a")};
    // The first run only shows that the frames end. It has to be an assertion, because the same
    // frames run again below without a time limit.
    ASSERT_TRUE(story_test::finishesWithin(10, [&] {
      PlayerScene scene;
      play(scene, *clip);
    })) << "three frames did not end within 10 seconds";
    PlayerScene scene;
    play(scene, *clip);
    // Each frame fires the event of its capped passes, and of the part-pass after them.
    const size_t cap = engine::ClipPlayer::kMaxPassesFiredPerAdvance;
    // The upper bound is three frames, each with its capped passes and one more firing for the
    // part-pass. The lower bound asks for one frame's worth at least, so dropping the events of an
    // oversized step altogether would fail.
    EXPECT_GE(scene.listener->heard.size(), cap);
    EXPECT_LE(scene.listener->heard.size(), 3 * (cap + 1));
    // Both comparisons are false for a time that is not a number, so an endless speed that spoiled
    // the time would be noticed here.
    EXPECT_GE(scene.player.time(), 0);
    EXPECT_LT(scene.player.time(), c.length);
    EXPECT_GT(scene.player.normalizedTime(), 3.0f * engine::ClipPlayer::kMaxPassesFiredPerAdvance)
        << "the passes beyond those that fire still count";
  }
}

TEST(ClipPlayer, ScrubbingMovesWherePlaybackGoesOnFrom) {
  PlayerScene scene;
  auto clip = makeClip("steps", 1, false);
  clip->positionTracks = {track<Vector3>("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}})};
  clip->events = {say(0.3f, "early"), say(0.7f, "late")};
  scene.player.play(*clip, *scene.bear);
  // Jumps over the event at 0.3, which must not fire now or later; playback goes on from 0.5.
  scene.player.setTime(0.5f);
  EXPECT_FLOAT_EQ(scene.bear->transform().localPosition.x, 0.5f);
  // Changes the speed, not the clip: a one-second clip in four seconds is speed 0.25, while the
  // length stays 1. The second advanced below therefore moves the time from 0.5 to 0.75, past the
  // event at 0.7.
  scene.player.setLength(4);  // one pass in four seconds
  EXPECT_FLOAT_EQ(scene.player.speed(), 0.25f);
  EXPECT_FLOAT_EQ(scene.player.length(), 1);
  scene.player.advance(1);
  EXPECT_FLOAT_EQ(scene.player.time(), 0.75f);
  EXPECT_FLOAT_EQ(scene.bear->transform().localPosition.x, 0.75f);
  ASSERT_EQ(scene.listener->heard.size(), 1u);
  EXPECT_EQ(scene.listener->heard[0].substr(0, 4), "late");
}

TEST(ClipPlayer, EventsReachEnabledComponentsOfTheAnimatedObjectOnly) {
  PlayerScene scene;
  // A second listener on the same object, so being switched off is the only thing that sets it
  // apart from the one that hears the event.
  auto* off = scene.bear->AddComponent<Listener>();
  off->enabled = false;
  auto child = std::make_unique<engine::GameObject>("Cub");
  // The pointer is taken before the child is handed over to the bear, and stays valid because the
  // object itself does not move.
  auto* cubListener = child->AddComponent<Listener>();
  scene.bear->addChild(std::move(child));
  auto clip = makeClip("hello", 1, false);
  clip->events = {say(0, "hello")};
  scene.player.play(*clip, *scene.bear);
  scene.player.advance(0.1f);
  EXPECT_EQ(scene.listener->heard.size(), 1u);
  EXPECT_TRUE(off->heard.empty());
  EXPECT_TRUE(cubListener->heard.empty());
}

}  // namespace
