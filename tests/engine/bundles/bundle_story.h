#pragma once

// A story whose page "03_Page" is in the content bundle "03_page", served by a BundleServer,
// and a runtime that plays it the way the player does, stepping frames until a condition
// holds.

#include <chrono>

#include "engine/bundles/bundle_fixture.h"
#include "engine/bundles/sha256.h"
#include "engine/headless/headless_platform.h"
#include "engine/net/poll_until.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/story/story.h"
#include "story/temp_story.h"

namespace bundle_test {

inline const std::string kBundledScene = R"({"objects": [{"name": "BundledLamp"}]})";

inline std::string pageBundle(const std::string& lampName = "BundledLamp") {
  return tarGz({{"scenes/03_Page.json", R"({"objects": [{"name": ")" + lampName + R"("}]})"}});
}

struct ServedVariant {
  std::string url;
  std::string bytes;  // what the manifest's size and hash describe
};

inline std::string bundlesJson(const ServedVariant& sd, const ServedVariant& hd) {
  auto entry = [](const ServedVariant& v) {
    return R"({"url": ")" + v.url + R"(", "size": )" + std::to_string(v.bytes.size()) +
           R"(, "sha256": ")" + engine::sha256Hex(bytesOf(v.bytes)).value() + R"("})";
  };
  return R"({"bundles": {"03_page": {"scenes": ["03_Page"], "variants": {"sd": )" + entry(sd) +
         R"(, "hd": )" + entry(hd) + "}}}}";
}

inline void writePageStory(const story_test::TempDir& story, const std::string& bundles) {
  story.write({{"story.json", R"({"title": "Bundled", "scenes": ["01_Intro", "03_Page"],
                                  "settings": {"allowHttpBundles": "true"}})"},
               {"scenes/01_Intro.json", R"({"objects": [{"name": "IntroLamp"}]})"},
               {"bundles.json", bundles}});
}

// A runtime like the player's for the story, with a quick download timeout.
class BundleRun {
 public:
  BundleRun(const std::filesystem::path& story, const std::filesystem::path& cache,
            bool allowHttp = true, std::uint64_t memoryMb = 2048)
      : runtime_(settingsFor(story), platform(memoryMb)) {
    runtime_.world().resources().setRoot(story);
    runtime_.setBundleSettings({story, cache, allowHttp});
    runtime_.trace().setSink([this](const nlohmann::json& record) { trace.push_back(record); });
    runtime_.world().loadSceneNow("01_Intro");
  }

  engine::Runtime& runtime() { return runtime_; }
  engine::World& world() { return runtime_.world(); }
  engine::BundleManager& bundles() { return runtime_.bundles(); }

  // One frame of the player's own frame loop.
  void frame() {
    loop_.step();
    ++frames;
  }
  // Frames until `done()` holds; false when it did not within a few seconds.
  template <class Condition>
  bool frameUntil(Condition done) {
    return net_test::stepUntil([this] { frame(); }, done);
  }

  std::vector<nlohmann::json> ofType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (const auto& record : trace)
      if (record.value("type", "") == type) out.push_back(record);
    return out;
  }

  std::vector<nlohmann::json> trace;
  int frames = 0;

 private:
  static engine::WorldSettings settingsFor(const std::filesystem::path& story) {
    auto manifest = engine::loadStoryManifest(story);
    return engine::storyWorldSettings(manifest.value());
  }
  static std::unique_ptr<engine::Platform> platform(std::uint64_t memoryMb) {
    engine::HeadlessPlatformSettings settings;
    settings.device.systemMemoryMb = memoryMb;
    settings.http.timeout = std::chrono::milliseconds(300);
    settings.http.loopbackOnly = true;
    return std::make_unique<engine::HeadlessPlatform>(std::move(settings));
  }

  engine::Runtime runtime_;
  engine::FrameLoop loop_{runtime_, {}};
};

}  // namespace bundle_test
