// Memory that follows the page: a page change frees the decoded pictures (and their
// textures) and sounds that the new page does not use, keeps what kept objects use, keeps
// recent ones within a budget; the next page's pictures are decoded ahead on a worker.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/sdl_scene_renderer.h"
#include "story/damaged_media.h"
#include "story/temp_story.h"

namespace {

using engine::Sprite;

// A story of two scenes with a picture each, plus a third picture on an object that survives scene
// changes. Once built, scene "one" is loaded and none of the pictures has had its pixels read by
// the tests.
struct Book {
  // Declared before `runtime`, so it is destroyed after it and the files outlast the engine that
  // reads them.
  story_test::TempDir story{"page-memory"};
  std::unique_ptr<engine::Runtime> runtime;
  Sprite* page1 = nullptr;
  Sprite* page2 = nullptr;
  Sprite* kept = nullptr;

  explicit Book(std::size_t keptBudget = 0) {
    for (const char* name : {"page1", "page2", "kept"})
      story.write(std::string("Sprites/") + name + ".png",
                  story_test::solidPng(40, 30, {200, 100, 50, 255}));
    // The builder below places objects without reading this file; it names page two's picture for
    // prepareScene("two").
    story.write("scenes/two.json", R"({"objects": [{"sprite": {"asset": "Sprites/page2.png"}}]})");
    engine::WorldSettings settings;
    settings.sceneList = {"one", "two"};
    settings.sceneFile = [](const std::string& scene) { return "scenes/" + scene + ".json"; };
    // Captures `this`, so a Book must stay where it was built. The sprite pointers are read when a
    // scene is built, which lets them be filled in after the runtime is made, but they must be set
    // before loadSceneNow().
    settings.sceneBuilder = [this](engine::World& world, const std::string& scene) {
      place(world, scene == "one" ? page1 : page2);
      return engine::Status::Ok();
    };
    runtime = std::make_unique<engine::Runtime>(std::move(settings));
    engine::ResourceStore& store = resources();
    // The root has to be set before the loads below, whose paths are relative to it.
    store.setRoot(story.path());
    store.setKeptAssetBudget(keptBudget);
    page1 = load("Sprites/page1.png");
    page2 = load("Sprites/page2.png");
    kept = load("Sprites/kept.png");
    // Marked before the first scene is loaded, so no page change takes this object away.
    world().dontDestroyOnLoad(place(world(), kept));
    EXPECT_TRUE(world().loadSceneNow("one"));
  }
  engine::World& world() { return runtime->world(); }
  engine::ResourceStore& resources() { return world().resources(); }
  // Gives null after recording a failure; a fatal ASSERT cannot be used in a function that returns
  // a value.
  Sprite* load(const std::string& path) {
    auto loaded = resources().loadFile(path, Sprite::StaticClass());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    return loaded.ok() ? static_cast<Sprite*>(loaded.value()) : nullptr;
  }
  static engine::GameObject* place(engine::World& world, Sprite* sprite) {
    engine::GameObject* object = world.createObject("picture");
    object->AddComponent<engine::SpriteRenderer>()->setSprite(sprite);
    return object;
  }
  // loadScene() is followed by a step because the change is carried out in the frame, unlike with
  // loadSceneNow().
  void turnTo(const std::string& scene) {
    world().loadScene(scene);
    world().step(0.1f);
  }
};

// Decoded size at four bytes a pixel: 40 x 30 x 4 = 4800.
constexpr std::size_t kPictureBytes = 40 * 30 * 4;

TEST(PageMemory, APageChangeReleasesThePreviousPagesPicturesAndKeepsWhatKeptObjectsShow) {
  struct Case {
    std::size_t budget;
    bool previousKept;
  };
  // With no budget the old page's picture goes at the change; with 4800 bytes exactly one picture
  // fits, so it stays.
  for (const Case& c : {Case{0, false}, Case{kPictureBytes, true}}) {
    SCOPED_TRACE(c.budget);
    Book book(c.budget);
    // Reading the pixels decodes them. Page two's picture is loaded but not read, so the store
    // counts two pictures, 9600 bytes, and not three.
    ASSERT_FALSE(book.page1->pixels().empty());
    ASSERT_FALSE(book.kept->pixels().empty());
    EXPECT_EQ(book.resources().releasableBytes(), 2 * kPictureBytes);

    book.turnTo("two");
    EXPECT_EQ(book.page1->releasableBytes(), c.previousKept ? kPictureBytes : 0u);
    EXPECT_EQ(book.page1->releaseCount(), c.previousKept ? 0u : 1u);
    // Still shown by the surviving object, so it stays even with a budget of 0.
    EXPECT_EQ(book.kept->releasableBytes(), kPictureBytes);
    EXPECT_EQ(book.kept->releaseCount(), 0u);
    // Released is not gone: the asset lives, and decodes again when shown again.
    ASSERT_FALSE(book.page1->pixels().empty());
    EXPECT_EQ(book.page1->pixels()[0], 200);
  }
}

TEST(PageMemory, AReleasedPicturesTextureIsFreedAndMadeAgainWhenItShowsAgain) {
  Book book;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
  {
    // The inner block ends the scene renderer's life, and that of its textures, before the SDL
    // renderer they were made with is destroyed.
    engine::SdlSceneRenderer renderer(target);
    renderer.draw(book.world());
    EXPECT_EQ(renderer.spriteTextures().size(), 2u);  // page one's and the kept one's
    book.turnTo("two");
    renderer.draw(book.world());
    // Still two, because page one's texture went as page two's came; a leaked one would make
    // three.
    EXPECT_EQ(renderer.spriteTextures().size(), 2u);  // page two's and the kept one's
    EXPECT_EQ(book.page1->releaseCount(), 1u);
    book.turnTo("one");
    renderer.draw(book.world());
    EXPECT_EQ(renderer.spriteTextures().size(), 2u);
    std::uint8_t centre[4] = {};
    const SDL_Rect at{100, 50, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(target, &at, SDL_PIXELFORMAT_RGBA32, centre, 4), 0);
    EXPECT_EQ(centre[0], 200);  // page one's picture, decoded again
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

TEST(PageMemory, APictureFilledAheadInSlicesIsWholeWhenFirstDrawn) {
  Book book;
  book.turnTo("two");
  // Only page two's picture shows, ten times its size: 40 x 30 pixels about the centre.
  for (size_t i = 0; i < book.world().rootCount(); ++i) {
    engine::GameObject* object = book.world().rootAt(i);
    auto* picture = object->GetComponent<engine::SpriteRenderer>();
    if (picture != nullptr && picture->sprite().get() == book.page2) {
      object->transform().localScale = {10, 10, 1};
    } else {
      // This also hides the surviving object's picture, which would otherwise be drawn and add a
      // second texture to the count.
      object->SetActive(false);
    }
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
  {
    engine::SdlSceneRenderer renderer(target);
    renderer.prepare(*book.page2);
    // 40 x 4 x 3 = 480 bytes of the picture's 4800, so the upload is still unfinished when draw()
    // is called.
    renderer.continueUploads(40 * 4 * 3);  // three of its thirty rows
    EXPECT_EQ(renderer.spriteTextures().size(), 1u);
    renderer.draw(book.world());
    // Its top rows were filled ahead, the rest as it was drawn.
    for (const int y : {37, 62}) {
      // Thirty rows about the centre at 50 cover screen rows 35 to 64. The slice filled 35 to 37,
      // so row 37 is the last one filled ahead and row 62 belongs to the part left for draw().
      std::uint8_t pixel[4] = {};
      const SDL_Rect at{100, y, 1, 1};
      ASSERT_EQ(SDL_RenderReadPixels(target, &at, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
      EXPECT_EQ(pixel[0], 200) << "row " << y;
      EXPECT_EQ(pixel[1], 100) << "row " << y;
    }
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

TEST(PageMemory, TheNextPagesPicturesAreDecodedAheadOnlyWhereAsked) {
  for (const bool prepares : {false, true}) {
    SCOPED_TRACE(prepares);
    Book book;
    book.resources().setPreparesAhead(prepares);
    book.world().prepareScene("two");
    std::vector<engine::ObjectHandle> finished;
    // Stops as soon as nothing is pending and gives up after 500 waits of 10 ms, about five
    // seconds. With preparing switched off the body does not run at all.
    for (int wait = 0; wait < 500 && book.resources().preparing() > 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      book.resources().finishPrepared(finished);
    }
    EXPECT_EQ(book.resources().preparing(), 0u);
    EXPECT_EQ(finished.size(), prepares ? 1u : 0u);
    EXPECT_EQ(book.page2->releasableBytes(), prepares ? kPictureBytes : 0u);
    // The page it is for keeps it at the change.
    book.turnTo("two");
    // The budget is 0 here, so the prepared picture survives because the new page uses it.
    // Unprepared, it is still undecoded after the change, and reading its pixels below decodes it
    // on demand.
    EXPECT_EQ(book.page2->releasableBytes(), prepares ? kPictureBytes : 0u);
    EXPECT_EQ(book.page2->pixels()[1], 100);
  }
}

}  // namespace
