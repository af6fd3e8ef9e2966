// The interaction components as a scene file holds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/story/scene_file.h"
#include "interaction/interaction_fixture.h"
#include "interaction/lorekit_drag_receiver.h"
#include "interaction/lorekit_draggable.h"
#include "interaction/lorekit_trigger_on_click.h"

namespace {

using namespace Brimwood::Lorekit;

// References use the id "apple", not the name "Apple". The basket stores a count of 2 with only 1
// needed, which lets the test tell counting on from starting again at zero. One class name carries
// its namespace and the others do not, so both spellings are loaded.
constexpr const char* kPage = R"({"objects": [
  {"name": "Apple", "id": "apple", "transform": {"localPosition": [4, 0, 0]},
   "components": [{"class": "BoxCollider2D"},
                  {"class": "LorekitDraggable", "audioVolume": 0.5, "snapBackOnMiss": false,
                   "hitAnimation": "hit"}]},
  {"name": "Basket", "components": [
    {"class": "BoxCollider2D", "size": [2, 2]},
    {"class": "Brimwood.Lorekit.LorekitDragReceiver", "lorekitTrigger": "basket full",
     "allDraggableObjects": ["apple"], "numberNeeded": 1, "currentNumberOfObjects": 2}]},
  {"name": "Bell", "components": [
    {"class": "LorekitTriggerOnClick", "aValue": "ring"},
    {"class": "InactivityIndicator", "indicator": "apple"},
    {"class": "LorekitButton"}, {"class": "SpawnOnClick", "randomRotationValue": 15},
    {"class": "LorekitActor"}]}
]})";

TEST(InteractionSceneFile, LoadsTheStoredFieldsAndLinksItemsToTheirReceivers) {
  interaction_test::InteractionWorld w;
  auto objects = engine::loadSceneText(kPage, "scenes/Page.json", w.world.resources());
  ASSERT_TRUE(objects.ok()) << objects.error().message;
  std::vector<engine::GameObject*> roots;
  // The world takes ownership and roots keeps plain pointers in file order: 0 is the apple, 1 the
  // basket.
  for (auto& root : objects.value()) roots.push_back(w.world.adopt(std::move(root)));
  w.frame();

  auto* apple = roots[0]->GetComponent<LorekitDraggable>();
  auto* basket = roots[1]->GetComponent<LorekitDragReceiver>();
  ASSERT_NE(apple, nullptr);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(apple->audioVolume, 0.5f);
  EXPECT_FALSE(apple->snapBackOnMiss);
  // The file names the item on the receiver's side only, so this list on the item has to be filled
  // in from there.
  ASSERT_EQ(apple->allRecievers.size(), 1u);
  EXPECT_EQ(apple->allRecievers[0].get(), basket);

  apple->OnPointerDown({});
  // Moves the apple from x = 4 onto the basket by hand, because the pointer calls around it carry
  // no movement.
  apple->transform().setPosition({0, 0, 0});
  apple->OnPointerUp({});
  EXPECT_EQ(basket->currentNumberOfObjects, 3) << "counting on from the stored count";
  // The count of 3 is already past the 1 needed, yet the drop sends the trigger, and sends it
  // once.
  EXPECT_EQ(w.triggers(), (std::vector<std::string>{"basket full"}));
}

}  // namespace
