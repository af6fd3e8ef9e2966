/*
 * Holds assets by story path and loads them through loaders registered per class. Load tries a
 * resource name with its loader's extensions and calls loadFile, which answers from assets_ or
 * resolves the path against mounts_ and root_, runs the loader and keeps the result. Data assets
 * come back into loadFile for the assets they name. sweep removes unused assets altogether, while
 * releaseUnused frees only bytes that can be made again; prepareAhead hands decoding to a worker.
 */
#include "engine/resources/resource_store.h"

#include <algorithm>

#include "engine/base/article.h"
#include "engine/base/closest_name.h"
#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "engine/resources/story_path.h"

namespace engine {
namespace {

struct LoaderEntry {
  const ClassInfo* type;
  std::vector<std::string> extensions;
  AssetLoader loader;
};

NameRegistry<LoaderEntry>& loaderRegistry() {
  // Made on the first call, so loaders registered by static initialisers in other source files
  // find it ready, whatever order those run in.
  static NameRegistry<LoaderEntry> all("asset loader for");
  return all;
}

// The loader registered for the nearest class in `type`'s chain; for a general type (any
// object, any asset) the loader of a more specific class that reads the file's extension.
const LoaderEntry* loaderFor(const ClassInfo& type, std::string_view extension = {}) {
  const auto& loaders = loaderRegistry().entries();
  for (const ClassInfo* c = &type; c != nullptr; c = c->base) {
    for (const auto& entry : loaders) {
      if (entry.value.type == c) return &entry.value;
    }
  }
  for (const auto& entry : loaders) {
    if (!entry.value.type->isA(type)) continue;
    for (const auto& e : entry.value.extensions) {
      if (e == extension) return &entry.value;
    }
  }
  return nullptr;
}

std::string resourceKey(std::string_view resourcePath) {
  return "Resources/" + std::string(resourcePath);
}

}  // namespace

bool registerAssetLoader(const ClassInfo& type, std::vector<std::string> extensions,
                         AssetLoader loader, const std::source_location& where) {
  return loaderRegistry().add(type.fullName, {&type, std::move(extensions), std::move(loader)},
                              "the loader in " + sourcePlace(where));
}

const std::vector<std::string>& assetLoaderProblems() {
  return loaderRegistry().problems();
}

ResourceStore::ResourceStore() : ownLog_(std::make_unique<Log>()), log_(ownLog_.get()) {}

ResourceStore::ResourceStore(Log& log) : log_(&log) {}

// Starts as an empty store with its own log, since the assignment reads members such as log_ and
// worker_.
ResourceStore::ResourceStore(ResourceStore&& other) : ResourceStore() {
  *this = std::move(other);
}

ResourceStore& ResourceStore::operator=(ResourceStore&& other) {
  if (this == &other) return *this;
  if (other.ownLog_) {
    // Assets may hold a pointer to the old store's log, as sprites do through setFile. That log
    // therefore stays alive in adoptedLogs_ and passes what it gets to this store's log.
    Log* target = log_;
    other.ownLog_->addSink(
        [target](LogLevel level, std::string_view message) { target->write(level, message); });
    adoptedLogs_.push_back(std::move(other.ownLog_));
    // The emptied store gets a log of its own again.
    other.ownLog_ = std::make_unique<Log>();
    other.log_ = other.ownLog_.get();
  }
  for (auto& adopted : other.adoptedLogs_) adoptedLogs_.push_back(std::move(adopted));
  other.adoptedLogs_.clear();
  worker_.reset();  // its work in hand is for the assets about to go
  root_ = std::move(other.root_);
  mounts_ = std::move(other.mounts_);
  assets_ = std::move(other.assets_);
  fileReads_ = std::move(other.fileReads_);
  awaitingUse_ = std::move(other.awaitingUse_);
  fileLimits_ = std::move(other.fileLimits_);
  soundRate_ = other.soundRate_;
  decodesOnLoad_ = other.decodesOnLoad_;
  preparesAhead_ = other.preparesAhead_;
  keptBudget_ = other.keptBudget_;
  releaseRound_ = other.releaseRound_;
  lastUsedRound_ = std::move(other.lastUsedRound_);
  worker_ = std::move(other.worker_);
  return *this;
}

void ResourceStore::mount(std::filesystem::path folder) {
  // Mounting a folder again moves it to the end, where rootFor looks first.
  std::erase(mounts_, folder);
  mounts_.push_back(std::move(folder));
}

const std::filesystem::path& ResourceStore::rootFor(std::string_view storyPath) const {
  if (mounts_.empty() || !checkStoryPathText(storyPath)) return root_;
  std::error_code ec;
  // Newest mount first. symlink_status does not follow links, so a broken link in a mount also
  // hides the file in an older folder.
  for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
    if (std::filesystem::exists(std::filesystem::symlink_status(*it / storyPath, ec))) return *it;
  return root_;
}

namespace {

// The story's files with the extension of `storyPath`, for a suggestion when it is missing.
// Only asked after a miss, and bounded, so a huge folder costs little.
std::vector<std::string> storyFilesLike(const std::filesystem::path& root,
                                        std::string_view storyPath) {
  constexpr size_t kMostFiles = 20000;
  const std::string extension = std::filesystem::path(storyPath).extension().string();
  std::vector<std::string> files;
  std::error_code ec;
  size_t seen = 0;
  // seen counts every entry walked, folders included, so the bound holds even where few names
  // match.
  for (std::filesystem::recursive_directory_iterator it(root, ec), end;
       !ec && it != end && ++seen <= kMostFiles; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == extension)
      files.push_back(it->path().lexically_relative(root).generic_string());
  }
  return files;
}

}  // namespace

Result<Asset*> ResourceStore::loadFile(std::string_view storyPath, const ClassInfo& type) {
  if (auto it = assets_.find(storyPath); it != assets_.end()) {
    if (!it->second->isA(type))
      return Error{engine::quoted(storyPath) + " is " + withArticle(it->second->classInfo().name) +
                   ", expected " + withArticle(type.name)};
    return it->second.get();
  }
  auto file = resolveStoryPath(rootFor(storyPath), storyPath);
  if (!file) return file.error();
  const std::string extension = std::filesystem::path(storyPath).extension().string();
  const LoaderEntry* entry = loaderFor(type, extension);
  if (entry == nullptr)
    return Error{engine::quoted(storyPath) + " is not a kind of asset this story can use (" +
                 type.name + ")"};
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file.value(), ec)))
    return Error{"asset file \"" + std::string(storyPath) + "\" does not exist" +
                 didYouMean(storyPath, storyFilesLike(rootFor(storyPath), storyPath))};
  ++fileReads_[std::string(storyPath)];
  // The asset enters assets_ only once it has loaded with the right type, so a failed load leaves
  // nothing behind and the next request reads the file again.
  auto loaded = entry->loader(file.value(), storyPath, type, *this);
  if (!loaded) return loaded.error();
  std::unique_ptr<Asset> asset = std::move(loaded.value());
  // A JSON file names its own class, so what was loaded can differ from what was asked for.
  if (!asset->isA(type))
    return Error{engine::quoted(storyPath) + " holds " + withArticle(asset->classInfo().name) +
                 ", expected " + withArticle(type.name)};
  if (asset->name().empty()) asset->setName(std::filesystem::path(storyPath).stem().string());
  Asset* raw = asset.get();
  assets_.emplace(std::string(storyPath), std::move(asset));
  return raw;
}

// "Sprites/sign_en" is first looked up as "Resources/Sprites/sign_en", the key add uses, then
// tried as "Resources/Sprites/sign_en.png", the key loadFile uses. A missing file gives null
// silently; a file that is there but cannot be loaded is logged as well.
Asset* ResourceStore::Load(std::string_view resourcePath, const ClassInfo& type) {
  const std::string key = resourceKey(resourcePath);
  if (auto it = assets_.find(key); it != assets_.end()) {
    return it->second->isA(type) ? it->second.get() : nullptr;
  }
  // No extension is passed, so the search by extension cannot match ".png" or the like: Load needs
  // a type with a loader in its own class chain.
  const LoaderEntry* entry = loaderFor(type);
  if (entry == nullptr || root_.empty()) return nullptr;
  // The first extension with a file wins: for a text, ".xml" comes before ".txt" and ".json".
  for (const auto& extension : entry->extensions) {
    const std::string storyPath = key + extension;
    auto file = resolveStoryPath(rootFor(storyPath), storyPath);
    if (!file) {
      log_->error(file.error().message);
      return nullptr;
    }
    // Anything there is read, so that a folder or a FIFO under the name is reported.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file.value(), ec))) continue;
    auto loaded = loadFile(storyPath, type);
    if (!loaded) {
      log_->error(loaded.error().message);
      return nullptr;
    }
    return loaded.value();
  }
  return nullptr;
}

Asset* ResourceStore::add(std::string_view resourcePath, std::unique_ptr<Asset> asset) {
  if (asset->name().empty())
    asset->setName(std::filesystem::path(std::string(resourcePath)).filename().string());
  Asset* raw = asset.get();
  // An asset already under this key is destroyed here, and pointers to it go stale.
  assets_[resourceKey(resourcePath)] = std::move(asset);
  return raw;
}

// Removes the entry, which destroys the asset; a pointer the store does not hold does nothing. The
// asset is compared by address only and never read.
void ResourceStore::Release(Asset* asset) {
  for (auto it = assets_.begin(); it != assets_.end(); ++it) {
    if (it->second.get() == asset) {
      awaitingUse_.erase(it->first);
      assets_.erase(it);
      return;
    }
  }
}

void ResourceStore::setFileLimit(std::string_view storyPath, StoryFileLimit limit) {
  fileLimits_.insert_or_assign(std::string(storyPath), limit);
}

StoryFileLimit ResourceStore::fileLimit(std::string_view storyPath,
                                        StoryFileLimit otherwise) const {
  if (auto it = fileLimits_.find(storyPath); it != fileLimits_.end()) return it->second;
  // A limit set for "Resources/a" also covers "Resources/a.txt", while one set with the extension
  // comes first.
  const std::string withoutExtension =
      std::filesystem::path(storyPath).replace_extension().generic_string();
  if (auto it = fileLimits_.find(withoutExtension); it != fileLimits_.end()) return it->second;
  return otherwise;
}

// The view points at the key in assets_, so it lasts no longer than the asset's entry.
std::string_view ResourceStore::storyPathOf(const Asset& asset) const {
  for (const auto& [key, held] : assets_) {
    if (held.get() == &asset) return key;
  }
  return {};
}

// An asset marked by keepUntilFirstUse survives while unused. The first sweep that finds it in use
// takes the mark away, so a later sweep that finds it unused removes it.
void ResourceStore::sweep(const std::function<bool(const Asset&)>& inUse) {
  for (auto it = assets_.begin(); it != assets_.end();) {
    if (inUse(*it->second)) {
      awaitingUse_.erase(it->first);
      ++it;
    } else if (awaitingUse_.contains(it->first)) {
      ++it;
    } else {
      it = assets_.erase(it);
    }
  }
}

Asset* ResourceStore::find(std::string_view key) const {
  auto it = assets_.find(key);
  return it == assets_.end() ? nullptr : it->second.get();
}

// Keeps the most recently used of the unused assets' bytes within keptBudget_. Each call is one
// round, and an asset in use records its number; one never seen in use counts as round 0 and comes
// last in line for the budget.
void ResourceStore::releaseUnused(const std::function<bool(const Asset&)>& inUse) {
  ++releaseRound_;
  struct Unused {
    Asset* asset;
    std::uint64_t lastUsed;
  };
  std::vector<Unused> unused;
  for (const auto& [key, asset] : assets_) {
    if (inUse(*asset)) {
      lastUsedRound_[key] = releaseRound_;
    } else if (asset->releasableBytes() > 0) {
      auto used = lastUsedRound_.find(key);
      unused.push_back({asset.get(), used == lastUsedRound_.end() ? 0 : used->second});
    }
  }
  std::stable_sort(unused.begin(), unused.end(),
                   [](const Unused& a, const Unused& b) { return a.lastUsed > b.lastUsed; });
  std::size_t kept = 0;
  for (const Unused& entry : unused) {
    const std::size_t bytes = entry.asset->releasableBytes();
    // One that does not fit is released, but smaller ones after it may still be kept: with a
    // budget of 100, sizes 60, 50 and 30 keep 60 and 30.
    if (kept + bytes <= keptBudget_) {
      kept += bytes;
      continue;
    }
    entry.asset->releaseDecoded();
  }
}

std::size_t ResourceStore::releasableBytes() const {
  std::size_t total = 0;
  for (const auto& [key, asset] : assets_) total += asset->releasableBytes();
  return total;
}

void ResourceStore::prepareAhead(Asset& asset) {
  if (!preparesAhead_) return;
  Asset::AheadWork work = asset.prepareAhead();
  if (!work.work) return;
  if (!worker_) worker_ = std::make_unique<AheadWorker>();
  // A handle rather than a pointer goes along, since the asset may be freed before its work is
  // finished.
  worker_->submit(asset.handle(), std::move(work));
}

void ResourceStore::keepUntilFirstUse() {
  // Marks only what is held now; an asset loaded later can go at the next sweep.
  for (const auto& [key, asset] : assets_) awaitingUse_.insert(key);
}

namespace {

Result<std::unique_ptr<Asset>> loadTextAsset(const std::filesystem::path& file,
                                             std::string_view storyPath, const ClassInfo&,
                                             ResourceStore& store) {
  auto text = readLimitedFile(file, storyPath, store.fileLimit(storyPath, kTextAssetLimit));
  if (!text) return text.error();
  auto asset = std::make_unique<TextAsset>();
  asset->text = std::move(text.value());
  return std::unique_ptr<Asset>(std::move(asset));
}

// A data asset file is a JSON object with "class" (optional when the requested class is
// concrete) and the stored fields. It may name other assets by path, not scene objects.
// Its problems name the file and place themselves (Error::locatedInFile), so that a file
// that refers to it reports them where they are.
Result<std::unique_ptr<Asset>> loadDataAsset(const std::filesystem::path& file,
                                             std::string_view storyPath, const ClassInfo& type,
                                             ResourceStore& store) {
  auto inFile = [](std::string message) { return Error{std::move(message), true}; };
  auto text = readLimitedFile(file, storyPath, kScriptAssetLimit);
  if (!text) return inFile(text.error().message);
  auto parsed = parseJsonDocument(text.value(), storyPath);
  if (!parsed) return inFile(parsed.error().message);
  const nlohmann::json& document = *parsed.value();
  LoadContext context{std::string(storyPath)};
  // Assets named in the file go through the same store, so two files naming one path share one
  // asset.
  context.loadAsset = [&store](std::string_view path,
                               const ClassInfo& assetType) -> Result<Object*> {
    auto loaded = store.loadFile(path, assetType);
    if (!loaded) return loaded.error();
    return static_cast<Object*>(loaded.value());
  };
  std::unique_ptr<Object> object = loadOwnedObject(document, type, context);
  if (!context.ok() || !object) return inFile(context.report());
  auto* asset = dynamic_cast<Asset*>(object.get());
  if (asset == nullptr) return inFile(std::string(storyPath) + ": /: not an asset class");
  // Ownership passes to the Asset pointer only now the cast has succeeded; before that, object
  // frees it on the early returns.
  object.release();
  return std::unique_ptr<Asset>(asset);
}

// Both this loader and the next read ".json"; a request for TextAsset or DataAsset picks its own
// by class, not by extension.
[[maybe_unused]] const bool textLoaderRegistered =
    registerAssetLoader(TextAsset::StaticClass(), {".xml", ".txt", ".json"}, loadTextAsset);
[[maybe_unused]] const bool dataLoaderRegistered =
    registerAssetLoader(DataAsset::StaticClass(), {".json"}, loadDataAsset);

}  // namespace

}  // namespace engine
