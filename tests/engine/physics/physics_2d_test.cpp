/*
 * Covers the 2D queries from the bottom up: overlap of plain Bounds, the bounds a collider derives
 * from its transform, then point and ray queries over a World. The fixture's add() places a
 * collider, and topmostAt() turns a point query into the name of the object hit. No test steps the
 * world, so moves, switches and destruction must show in the queries at once.
 */
#include "engine/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/bounds.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using engine::Bounds;
using engine::BoxCollider2D;
using engine::Vector2;
using engine::Vector3;

struct OverlapCase {
  const char* name;
  Bounds other;  // against a box from (-1, -1) to (1, 1)
  bool overlaps;
};

TEST(Bounds, OverlapOnXAndYWithTouchingEdgesAndCornersCounting) {
  // A centre and half sizes, so this spans -1 to 1 on both axes. A box centred at x = 2 starts at
  // 1 and still touches; at 2.001 it starts at 1.001 and misses.
  const Bounds box{{0, 0, 0}, {1, 1, 0}};
  const OverlapCase cases[] = {
      {"inside", {{0.2f, 0.1f, 0}, {0.1f, 0.1f, 0}}, true},
      {"around", {{0, 0, 0}, {3, 3, 0}}, true},
      {"crossing an edge", {{1.5f, 0, 0}, {1, 1, 0}}, true},
      {"touching the right edge", {{2, 0, 0}, {1, 1, 0}}, true},
      {"touching the top edge", {{0, 2, 0}, {1, 1, 0}}, true},
      {"touching a corner", {{-2, -2, 0}, {1, 1, 0}}, true},
      {"a hair to the right", {{2.001f, 0, 0}, {1, 1, 0}}, false},
      {"above", {{0, 3, 0}, {1, 1, 0}}, false},
      {"beside on x, level on y", {{-5, 0, 0}, {1, 1, 0}}, false},
      {"other depth only", {{0, 0, 50}, {1, 1, 0}}, true},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(box.overlaps2D(c.other), c.overlaps) << c.name;
    // The answer must not depend on which box is asked.
    EXPECT_EQ(c.other.overlaps2D(box), c.overlaps) << c.name << " (the other way round)";
  }
  EXPECT_TRUE(box.contains2D({1, -1}));
  EXPECT_FALSE(box.contains2D({1.01f, 0}));
}

// Objects with a collider each, built straight into a world.
class Colliders : public ::testing::Test {
 protected:
  BoxCollider2D* add(const std::string& name, Vector3 position, Vector2 size = {2, 2}) {
    engine::GameObject* object = world.createObject(name);
    object->transform().localPosition = position;
    auto* collider = object->AddComponent<BoxCollider2D>();
    collider->size = size;
    return collider;
  }
  std::string topmostAt(Vector2 point) const {
    BoxCollider2D* hit = engine::overlapPoint2D(world, point);
    return hit ? hit->gameObject()->name() : "nothing";
  }
  engine::World world;
};

TEST_F(Colliders, BoundsFollowTheObjectsPositionAndScaleButNotItsRotation) {
  BoxCollider2D* collider = add("crate", {3, 4, 1}, {2, 1});
  collider->offset = {1, -1};
  collider->transform().localScale = {2, -3, 1};
  collider->transform().localRotation = 45;
  const Bounds box = collider->bounds();
  // The offset is scaled with its sign, 3 + 1 * 2 = 5 and 4 + (-1) * (-3) = 7. The extents use the
  // scale without it, 2 * 2 / 2 = 2 and 1 * 3 / 2 = 1.5. The 45 degrees change neither.
  EXPECT_EQ(box.center, (Vector3{5, 7, 1}));
  EXPECT_EQ(box.extents, (Vector3{2, 1.5f, 0}));
}

TEST_F(Colliders, TheNearestObjectIsOnTopAndAmongEqualsTheLaterOne) {
  // A lower z is nearer. On x, back covers -1 to 1 and front 0 to 2, so both hold 0.5 while only
  // back holds -0.5.
  add("back", {0, 0, 5});
  add("front", {1, 0, -1});
  add("level-first", {-4, 0, 0});
  add("level-second", {-4, 0, 0});
  EXPECT_EQ(topmostAt({0.5f, 0}), "front");
  EXPECT_EQ(topmostAt({-0.5f, 0}), "back");
  EXPECT_EQ(topmostAt({-4, 0}), "level-second");
  EXPECT_EQ(topmostAt({-1, 1}), "back") << "an edge belongs to the box";
  EXPECT_EQ(topmostAt({10, 10}), "nothing");
}

TEST_F(Colliders, SwitchedOffCollidersAndInactiveObjectsAreNotMet) {
  BoxCollider2D* front = add("front", {0, 0, -1});
  BoxCollider2D* middle = add("middle", {0, 0, 0});
  add("back", {0, 0, 1});
  front->setEnabled(false);
  middle->gameObject()->SetActive(false);
  EXPECT_EQ(topmostAt({0, 0}), "back");
  front->setEnabled(true);
  EXPECT_EQ(topmostAt({0, 0}), "front");
  world.destroy(front->gameObject());
  EXPECT_EQ(topmostAt({0, 0}), "back") << "a destroyed object is gone at once";
}

TEST_F(Colliders, ARayAcrossThePageMeetsTheFirstBoxOnItsWay) {
  add("far", {10, 0, 0});
  add("near", {4, 0, 0});
  add("behind", {-4, 0, 0});
  auto hit = engine::raycast2D(world, {0, 0}, {2, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject()->name(), "near");
  // The box around x = 4 is 2 wide, so its near side lies at 3. The direction has length 2, yet
  // the distance is 3 and not 1.5: it is measured in world units. A reach of 2.5 therefore falls
  // short.
  EXPECT_FLOAT_EQ(hit->distance, 3);
  EXPECT_EQ(hit->point, (Vector2{3, 0}));
  EXPECT_FALSE(engine::raycast2D(world, {0, 0}, {1, 0}, 2.5f).has_value()) << "out of reach";
  EXPECT_FALSE(engine::raycast2D(world, {0, 5}, {1, 0}).has_value()) << "passes above";
}

}  // namespace
