/*
 * Steps a world with SpriteLocalization, which sets the sprite of a UI Image, and with the
 * component called test, which sets that of a SpriteRenderer, and checks by name which sprite is
 * shown. The fixture gives both the same five sprites, so the outcome depends on the device
 * language and on where and when the picture component is added. Both look for their target again
 * while the world steps, so a test changes the objects and steps once more to see the effect.
 */
#include "localization/sprite_localization.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "localization/device_language_override.h"
#include "localization/test.h"

namespace {

using engine::LogLevel;
using engine::LogLine;
using localization_test::DeviceLanguageOverride;

constexpr float kFrame = 1.0f / 30;

// One sprite per language and one as authored, each told apart by its name.
class LocalizedSprites : public ::testing::Test {
 protected:
  // Asking for the same name again gives the same sprite, because Load finds the one added before;
  // the rows of a loop therefore share their sprites. The resources own it. The cast is sound, as
  // the object handed to add was made as a Sprite.
  engine::Sprite* sprite(const std::string& name) {
    const std::string path = "Sprites/" + name;
    if (auto* existing = world_.resources().Load<engine::Sprite>(path)) return existing;
    auto made = std::make_unique<engine::Sprite>();
    made->setName(name);
    return static_cast<engine::Sprite*>(world_.resources().add(path, std::move(made)));
  }

  // Works for both component types because their five fields have the same names. It returns the
  // component, so a call can be wrapped around AddComponent.
  template <class C>
  C* withSprites(C* component) {
    component->sprite_en = sprite("sign_en");
    component->sprite_fr = sprite("sign_fr");
    component->sprite_de = sprite("sign_de");
    component->sprite_es = sprite("sign_es");
    component->sprite_pt = sprite("sign_pt");
    return component;
  }

  static std::string shown(const engine::Ref<engine::Sprite>& sprite) {
    return sprite ? sprite->name() : "<none>";
  }

  engine::Runtime runtime_;

  // Initialised from runtime_, so it has to stay below it.
  engine::World& world_ = runtime_.world();
};

// Two steps give two log lines although two components run: the UI component logs the line in each
// frame, and the scene one logs nothing.
TEST_F(LocalizedSprites, EveryFrameShowTheSpriteOfTheDeviceLanguage) {
  struct Case {
    const char* device;
    const char* uiSprite;
    const char* line;
    const char* sceneSprite;
  };
  const Case cases[] = {
      {"en_US", "sign_en", "This system is in English. ", "sign_en"},
      {"fr_FR", "sign_fr", "This system is in French. ", "sign_fr"},
      {"de_DE", "sign_de", "This system is in German. ", "sign_de"},
      {"es_MX", "sign_es", "This system is in Spanish. ", "sign_es"},
      {"pt_PT", "sign_pt", "This system is in Portuguese. ", "sign_pt"},
      // No fallback for scene sprites: the authored one stays.
      {"it_IT", "sign_en", " no supported language. reverting to EN ", "authored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The runtime is shared by all rows. This puts the earlier languages back at the end of each
    // one.
    DeviceLanguageOverride device(runtime_, c.device);
    engine::GameObject* sign = world_.createObject("Sign");
    auto* image = sign->AddComponent<engine::Image>();
    withSprites(sign->AddComponent<SpriteLocalization>());
    engine::GameObject* poster = world_.createObject("Poster");
    auto* renderer = poster->AddComponent<engine::SpriteRenderer>();
    renderer->setSprite(sprite("authored"));
    withSprites(poster->AddComponent<test>());
    engine::LogCapture capture(runtime_.log());

    world_.step(kFrame);
    world_.step(kFrame);

    EXPECT_EQ(shown(image->sprite()), c.uiSprite);
    EXPECT_EQ(shown(renderer->sprite()), c.sceneSprite);
    const std::vector<LogLine> expected(2, LogLine{LogLevel::Info, c.line});
    EXPECT_EQ(capture.lines(), expected);
    // The world is shared as well, so the objects have to go before the next row, whose capture
    // would otherwise count their lines too.
    world_.destroy(sign);
    world_.destroy(poster);
    world_.step(kFrame);
  }
}

// The search is repeated in each frame: the child's Image is used and remembered at first, yet an
// Image added later to the object itself takes its place. An inactive child is searched like an
// active one.
TEST_F(LocalizedSprites, AnImageOnTheOwnObjectComesFirstThenOneOnAnInactiveChild) {
  DeviceLanguageOverride device(runtime_, "fr");
  engine::GameObject* sign = world_.createObject("Sign");
  auto* localization = withSprites(sign->AddComponent<SpriteLocalization>());
  auto child = std::make_unique<engine::GameObject>("Picture");
  child->SetActive(false);
  auto* childImage = sign->addChild(std::move(child))->AddComponent<engine::Image>();

  world_.step(kFrame);
  EXPECT_EQ(shown(childImage->sprite()), "sign_fr");
  EXPECT_EQ(localization->image.get(), childImage);

  auto* ownImage = sign->AddComponent<engine::Image>();
  // Cleared so that a sprite written to the child in the next frame would show.
  childImage->setSprite(nullptr);
  world_.step(kFrame);
  EXPECT_EQ(shown(ownImage->sprite()), "sign_fr");
  EXPECT_EQ(shown(childImage->sprite()), "<none>");
  EXPECT_EQ(localization->image.get(), ownImage);
}

// Three frames give one warning and no language line, so the missing Image is noticed before the
// language is reported. The search goes on silently, and an Image added later gets its sprite in
// the next frame.
TEST_F(LocalizedSprites, WithoutAnImageOneWarningIsLoggedUntilAnImageAppears) {
  DeviceLanguageOverride device(runtime_, "es");
  engine::GameObject* sign = world_.createObject("Sign");
  withSprites(sign->AddComponent<SpriteLocalization>());
  engine::LogCapture capture(runtime_.log());

  for (int frame = 0; frame < 3; ++frame) world_.step(kFrame);
  const std::vector<LogLine> warned{
      {LogLevel::Warning,
       "SpriteLocalization on \"Sign\" has no Image on its object or below it; no sprite is set"}};
  EXPECT_EQ(capture.lines(), warned);

  auto* image =
      sign->addChild(std::make_unique<engine::GameObject>("Late"))->AddComponent<engine::Image>();
  world_.step(kFrame);
  EXPECT_EQ(shown(image->sprite()), "sign_es");
}

// Unlike the UI component, this one does not search the children, and it logs no warning while it
// has no renderer.
TEST_F(LocalizedSprites, SceneSpritesLookOnlyOnTheirOwnObject) {
  DeviceLanguageOverride device(runtime_, "de");
  engine::GameObject* poster = world_.createObject("Poster");
  auto* localization = withSprites(poster->AddComponent<test>());
  auto* childRenderer = poster->addChild(std::make_unique<engine::GameObject>("Child"))
                            ->AddComponent<engine::SpriteRenderer>();
  engine::LogCapture capture(runtime_.log());

  world_.step(kFrame);
  EXPECT_EQ(shown(childRenderer->sprite()), "<none>");
  EXPECT_FALSE(localization->spriteRenderer);

  auto* ownRenderer = poster->AddComponent<engine::SpriteRenderer>();
  world_.step(kFrame);
  EXPECT_EQ(shown(ownRenderer->sprite()), "sign_de");
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
