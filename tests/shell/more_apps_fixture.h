#pragma once

// A more-apps panel built as a story scene would hold it, on a run whose downloads go to a
// loopback server (bundle_test::BundleServer: paths it is given, 404 otherwise, failing
// statuses on request, "/stall" and "/truncated"), and frames the way the frame loop runs
// them: the HTTP client polled, then the world stepped.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/bundle_fixture.h"
#include "engine/headless/headless_platform.h"
#include "engine/net/poll_until.h"
#include "engine/render/png_file.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "interaction/lorekit_interactable.h"
#include "shell/age_gate.h"
#include "shell/more_apps.h"

namespace more_apps_test {

inline std::string pngOf(int width, int height) {
  engine::Screenshot shot{width, height,
                          std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200)};
  return engine::encodePng(shot).value();
}

inline std::string entryJson(const std::string& id, const std::string& imageUrl,
                             const std::string& store = "https://store.example.com/app",
                             const std::string& trailer = "https://video.example.com/trailer") {
  return R"({"appID": ")" + id + R"(", "imageURL": ")" + imageUrl +
         R"(", "androidStorePageURL": ")" + store + R"(", "trailerURL": ")" + trailer + R"("})";
}

class PanelRun {
 public:
  explicit PanelRun(std::string listUrl, std::map<std::string, std::string> extraSettings = {})
      : runtime_(settings(std::move(listUrl), std::move(extraSettings)), platform()) {
    Brimwood::Lorekit::LorekitInteractable::setCanInteract(runtime_, true);
    runtime_.log().addSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
    });
    engine::Runtime::Scope scope(runtime_);
    engine::World& w = runtime_.world();

    engine::GameObject* gateObject = w.createObject("AgeGate");
    gate = gateObject->AddComponent<AgeGate>();
    gate->inputYear = gateObject->AddComponent<engine::Text>();

    // Built whole before it joins the world, as a scene is, so the panel wakes with its fields.
    auto owned = std::make_unique<engine::GameObject>("MoreAppsPanel");
    engine::GameObject* root = owned.get();
    group = root->AddComponent<engine::UIGroup>();
    loading = root->addChild(std::make_unique<engine::GameObject>("Loading"));
    failed = root->addChild(std::make_unique<engine::GameObject>("Failed"));
    failed->SetActive(false);
    container = root->addChild(std::make_unique<engine::GameObject>("Container"));

    auto entryTemplate = std::make_unique<engine::GameObject>("Entry");
    entryTemplate->SetActive(false);
    auto* entry = entryTemplate->AddComponent<MoreAppsEntry>();
    entry->image = entryTemplate->addChild(std::make_unique<engine::GameObject>("Picture"))
                       ->AddComponent<engine::Image>();
    entry->storeButton = entryTemplate->addChild(std::make_unique<engine::GameObject>("Store"))
                             ->AddComponent<engine::Button>();
    entry->trailerButton = entryTemplate->addChild(std::make_unique<engine::GameObject>("Trailer"))
                               ->AddComponent<engine::Button>();
    engine::GameObject* templateObject = root->addChild(std::move(entryTemplate));

    panel = root->AddComponent<MoreApps>();
    panel->moreAppsContainer = &container->transform();
    panel->moreAppsButton = templateObject;
    panel->moreAppsPanel = group;
    panel->loading = loading;
    panel->failed = failed;
    panel->ageGate = gate;
    w.adopt(std::move(owned));
    w.step(1.0f / 30);
  }

  engine::Runtime& runtime() { return runtime_; }
  engine::World& world() { return runtime_.world(); }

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
  void open() {
    engine::Runtime::Scope scope(runtime_);
    panel->Activate();
  }
  void cancel() {
    engine::Runtime::Scope scope(runtime_);
    panel->CancelMoreApps();
    frame();  // destroyed objects leave at the end of the frame
  }
  bool shown() const { return group->alpha == 1 && !loading->activeSelf(); }
  bool settled() const { return shown() || failed->activeSelf(); }
  // The entries under the container, in order, by app id.
  std::vector<std::string> entryIds() const {
    std::vector<std::string> ids;
    for (size_t i = 0; i < container->childCount(); ++i)
      if (container->child(i)->isAlive())
        ids.push_back(container->child(i)->GetComponent<MoreAppsEntry>()->appId);
    return ids;
  }
  MoreAppsEntry& entry(size_t index) { return *panel->moreAppsSections.at(index).get(); }
  // Types an age into the gate and lets its check run.
  void answerGate(const std::string& age) {
    {
      engine::Runtime::Scope scope(runtime_);
      for (char digit : age) gate->AppendNumber(std::string(1, digit));
      gate->ActivateAgeCheck();
    }
    frame();
    frame();
  }
  const std::vector<std::string>& opened() {
    return static_cast<engine::HeadlessPlatform&>(runtime_.platform()).browser().opened();
  }

  std::vector<std::string> warnings;
  int frames = 0;
  AgeGate* gate = nullptr;
  MoreApps* panel = nullptr;
  engine::UIGroup* group = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* failed = nullptr;
  engine::GameObject* container = nullptr;

 private:
  static engine::WorldSettings settings(std::string listUrl,
                                        std::map<std::string, std::string> extra) {
    engine::WorldSettings made;
    made.settings = std::move(extra);
    made.settings["moreAppsListUrl"] = std::move(listUrl);
    return made;
  }
  static std::unique_ptr<engine::Platform> platform() {
    engine::HeadlessPlatformSettings settings;
    // Long enough for a loaded machine, short enough for the tests that wait it out.
    settings.http.timeout = std::chrono::milliseconds(1500);
    settings.http.loopbackOnly = true;
    return std::make_unique<engine::HeadlessPlatform>(std::move(settings));
  }

  engine::Runtime runtime_;
  engine::FrameLoop loop_{runtime_, {}};
};

}  // namespace more_apps_test
