/*
 * Polls the modification times of the current page's files before frames run and reloads the page
 * when one differs. A look either takes up the file list of a newly active scene or compares times
 * against the stored list. A change leads to a check of the whole story in a separate store, and
 * only if that opens are the running world's assets dropped and the scene loaded again. The scene
 * name and the file list are set together, so the list belongs to the scene last taken up.
 */
#include "player/page_watcher.h"

#include <sstream>
#include <system_error>

#include "audio/lorekit_sound_manager.h"
#include "engine/log/log.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/story/story.h"
#include "localization/localization.h"
#include "localization/translation_table.h"
#include "lorekit/lorekit_sequence.h"
#include "player/check_passes.h"
#include "player/checked_story.h"

namespace lorekit_player {
namespace {

constexpr const char* kCaptionFile = "Resources/Strings.xml";

// A file whose time cannot be read gives nullopt, which differs from every real time, so both
// deleting a file and putting it back count as changes.
std::optional<std::filesystem::file_time_type> modifiedTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return time;
}

}  // namespace

PageWatcher::PageWatcher(std::filesystem::path storyRoot) : root_(std::move(storyRoot)) {}

void PageWatcher::watchPage(const std::string& scene) {
  scene_ = scene;
  std::vector<std::string> paths{engine::sceneFilePath(scene), kCaptionFile,
                                 std::string(localization::kTranslationsFile)};
  // Only this page's file is read: watching costs nothing for the rest of the story.
  auto text = engine::readStoryFile(root_, paths.front(), engine::kSceneFileLimit);
  auto document = text ? engine::parseJsonDocument(text.value(), paths.front())
                       : engine::Result<engine::SharedJson>(text.error());
  // When the scene file cannot be read or parsed, the three fixed paths are still watched, so a
  // later correction is noticed.
  if (document) {
    const JsonFile file{paths.front(), std::move(document.value()), "/scriptEvents"};
    forEachComponentOf(file, Brimwood::Lorekit::LorekitSequence::StaticClass(),
                       [&](const ComponentAt& sequence) {
                         // A script written in the scene is watched with the scene file.
                         const std::string guid = stringField(sequence.node, "assetGUID");
                         if (!guid.empty()) paths.push_back(scriptFilePath(guid));
                       });
  }
  files_.clear();
  for (const std::string& path : paths) {
    const std::filesystem::path file = root_ / path;
    files_.push_back({path, file, modifiedTime(file)});
  }
}

std::vector<std::string> PageWatcher::changedFiles() {
  std::vector<std::string> changed;
  for (WatchedFile& watched : files_) {
    const auto now = modifiedTime(watched.file);
    if (now == watched.modified) continue;
    // Stored before the reload is tried, so a broken edit is reported once and not at every look;
    // the next save triggers another try.
    watched.modified = now;
    changed.push_back(watched.storyPath);
  }
  return changed;
}

void PageWatcher::beforeFrame(engine::World& world, uint64_t, double frameTime) {
  // The first call has no earlier look and goes through. After a look at 10.0, a frame at 10.4
  // returns here and one at 10.5 looks again.
  if (lastLook_ && frameTime - *lastLook_ < kPollInterval) return;
  lastLook_ = frameTime;
  if (world.activeSceneName() != scene_) {
    watchPage(world.activeSceneName());
    return;
  }
  const std::vector<std::string> changed = changedFiles();
  if (!changed.empty()) reload(world, changed);
}

void PageWatcher::reload(engine::World& world, const std::vector<std::string>& changed) {
  // Opening into a store of its own leaves the world's assets untouched if the story fails to
  // load.
  engine::ResourceStore checked;
  auto opened = engine::openStory(root_, checked);
  if (!opened) {
    world.log().error("lorekit: " + changed.front() + " changed, but the story cannot be played; " +
                      scene_ + " goes on as it was:");
    std::istringstream lines(opened.error().message);
    for (std::string line; std::getline(lines, line);) world.log().error(line);
    return;
  }
  Findings findings;
  // Findings are only logged; they do not stop the reload.
  runCheckPasses(root_, findings);
  logFindings(findings, world.log());

  engine::ResourceStore& store = world.resources();
  for (const std::string& path : changed) {
    // What the store holds of a changed file is read again when next used.
    if (store.isLoaded(path)) {
      if (auto held = store.loadFile(path, engine::Asset::StaticClass()))
        store.Release(held.value());
    }
    if (path == localization::kTranslationsFile) {
      // The runtime's state holds translations of its own, so releasing the file from the store
      // would not renew them.
      localization::stateOf(world.runtime()).translations.reset();
    } else if (path == kCaptionFile) {
      if (auto* manager = world.findFirstComponent<Brimwood::Lorekit::LorekitSoundManager>())
        manager->ReloadCaptions();
    }
  }
  world.log().info("lorekit: " + changed.front() + " changed; reloading " + scene_);
  world.loadScene(scene_);
  // The scene name stays the same, so beforeFrame would not rebuild the list, yet the edit may
  // have named other script assets.
  watchPage(scene_);
}

}  // namespace lorekit_player
