#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/log/log.h"
#include "engine/resources/ahead_worker.h"
#include "engine/resources/asset.h"
#include "engine/resources/story_file_limits.h"

namespace engine {

class ResourceStore;

// Turns a file into an asset of `type` (or of a class derived from it). `file` is `storyPath`
// resolved in the folder that holds it (see rootFor), checked to stay inside it.
using AssetLoader = std::function<Result<std::unique_ptr<Asset>>(
    const std::filesystem::path& file, std::string_view storyPath, const ClassInfo& type,
    ResourceStore& store)>;

// Registers the loader used for `type` and its derived classes, with the file extensions it
// reads (".json"), tried in order by `Load`. One loader per type: a second one is refused and
// reported by registrationProblems().
bool registerAssetLoader(const ClassInfo& type, std::vector<std::string> extensions,
                         AssetLoader loader,
                         const std::source_location& where = std::source_location::current());
// Clashes between asset loaders, for registrationProblems().
const std::vector<std::string>& assetLoaderProblems();

// The story's assets. Files are named by story-relative paths ("Audio/intro.ogg");
// resources by paths under "Resources/" without extension ("Lorekit/abc_Resource",
// "Strings"). Loaded assets are kept until released or unloaded as unused.
class ResourceStore {
 public:
  // A store on its own writes its errors to a log of its own (standard error).
  ResourceStore();
  explicit ResourceStore(Log& log);
  // Takes the other store's assets, files and settings but keeps writing to its own log; the
  // assets the other store loaded report here from then on.
  ResourceStore& operator=(ResourceStore&& other);
  ResourceStore(ResourceStore&& other);
  // Where the store and the assets it loads write what goes wrong.
  Log& log() const { return *log_; }

  void setRoot(std::filesystem::path storyRoot) { root_ = std::move(storyRoot); }
  const std::filesystem::path& root() const { return root_; }
  // Adds a folder laid out like the story folder (an unpacked content bundle) whose files
  // are found before the story's; the folder mounted last is searched first.
  void mount(std::filesystem::path folder);
  // The folder that holds the file at `storyPath`: the latest mounted folder that has it,
  // else the story folder. Loaders read their files from here.
  const std::filesystem::path& rootFor(std::string_view storyPath) const;

  // The asset in the file at `storyPath`, loaded on first use.
  Result<Asset*> loadFile(std::string_view storyPath, const ClassInfo& type);

  // The resource at "Resources/" + `resourcePath` with one of the type's extensions; null
  // when there is none. A file that exists but cannot be loaded logs an error.
  Asset* Load(std::string_view resourcePath, const ClassInfo& type);
  template <class T>
  T* Load(std::string_view resourcePath) {
    return dynamic_cast<T*>(Load(resourcePath, T::StaticClass()));
  }
  // Frames per second that loaded sounds are converted to (the mixer's output rate), so
  // they play without resampling; 0 keeps each file's own rate.
  void setSoundRate(int rate) { soundRate_ = rate; }
  int soundRate() const { return soundRate_; }
  // Whether pictures and sounds are decoded in full as they load, so that a damaged body is
  // an error now. Off by default: their files are read and their headers checked on loading,
  // and they are decoded when first used (a damaged body is logged then).
  void setDecodesOnLoad(bool decode) { decodesOnLoad_ = decode; }
  bool decodesOnLoad() const { return decodesOnLoad_; }

  // Puts an asset made in code under a resource path (tests, generated content).
  Asset* add(std::string_view resourcePath, std::unique_ptr<Asset> asset);
  // Frees a loaded asset now; references to it test dead.
  void Release(Asset* asset);

  // The size limit for the file at `storyPath`, or for every file of a resource path without
  // extension ("Resources/Strings"), when its kind has a limit of its own; loaders read
  // `fileLimit(storyPath, theirDefault)`.
  void setFileLimit(std::string_view storyPath, StoryFileLimit limit);
  StoryFileLimit fileLimit(std::string_view storyPath, StoryFileLimit otherwise) const;

  // Where a held asset came from, for messages: its story path ("Resources/Strings.xml"), or
  // the key an asset made in code was put under. Empty for an asset the store does not hold.
  std::string_view storyPathOf(const Asset& asset) const;

  size_t loadedCount() const { return assets_.size(); }
  bool isLoaded(std::string_view key) const { return assets_.count(std::string(key)) > 0; }
  // Frees every asset for which `inUse` is false.
  void sweep(const std::function<bool(const Asset&)>& inUse);
  // The assets loaded so far survive sweeps until a sweep first finds them in use: what the
  // story check read for later scenes is not freed before those scenes need it, so no file
  // is loaded twice (pictures and sounds read their files once more, to decode them).
  void keepUntilFirstUse();

  // The asset held under `key` (a story path, or a key given to add); null when none is.
  Asset* find(std::string_view key) const;

  // ---- memory that follows the page
  // Frees what the assets for which `inUse` is false hold and can make again (decoded
  // pixels, textures, decoded sounds: see Asset::releasableBytes); the assets themselves stay,
  // so every reference to them stays good. With a budget, the most recently used of them
  // keep theirs while all that unused assets keep fits in it.
  void releaseUnused(const std::function<bool(const Asset&)>& inUse);
  // Bytes unused assets may keep decoded (a page turned back to shows at once); none by
  // default.
  void setKeptAssetBudget(std::size_t bytes) { keptBudget_ = bytes; }
  // What every held asset holds that it could make again.
  std::size_t releasableBytes() const;

  // ---- getting pictures and sounds ready ahead of their first use
  // On by default only where frames are drawn (the player turns it on for a window):
  // elsewhere pictures are never decoded, and decoding them ahead would only cost.
  void setPreparesAhead(bool prepare) { preparesAhead_ = prepare; }
  bool preparesAhead() const { return preparesAhead_; }
  // Decodes the asset on the worker thread (when preparing ahead and it has work to do).
  void prepareAhead(Asset& asset);
  // Hands finished work to its assets; appends them to `finished`.
  void finishPrepared(std::vector<ObjectHandle>& finished) {
    if (worker_) worker_->finishReady(finished);
  }
  std::size_t preparing() const { return worker_ ? worker_->pending() : 0; }

  // How often each file has been read into an asset, by story path.
  const std::map<std::string, unsigned, std::less<>>& fileReads() const { return fileReads_; }

 private:
  std::unique_ptr<Log> ownLog_;
  Log* log_;
  // The own logs of stores moved into this one, forwarding to log_: their assets write there.
  std::vector<std::unique_ptr<Log>> adoptedLogs_;
  std::filesystem::path root_;
  std::vector<std::filesystem::path> mounts_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, unsigned, std::less<>> fileReads_;
  std::set<std::string, std::less<>> awaitingUse_;
  std::map<std::string, StoryFileLimit, std::less<>> fileLimits_;
  int soundRate_ = 0;
  bool decodesOnLoad_ = false;
  bool preparesAhead_ = false;
  std::size_t keptBudget_ = 0;
  std::uint64_t releaseRound_ = 0;
  std::map<std::string, std::uint64_t, std::less<>> lastUsedRound_;
  // Made with the first work; last, so its thread ends before the assets it may work for.
  std::unique_ptr<AheadWorker> worker_;
};

}  // namespace engine
