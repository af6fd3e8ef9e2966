/*
 * Turns PNG files into sprites that carry only their size until someone asks for pixels.
 * loadSprite checks the header and hands the path to setFile; pixels() or the work from
 * prepareAhead then reads the file again and decodes it. Pixels set from code take the file's
 * place. file_, decoded_, held_ and undecodable_ together say what state a sprite is in, and
 * dropDecodedPixels and releaseDecoded let the bytes go so that a later pixels() decodes them
 * anew.
 */
#include "engine/render/sprite.h"

#include <memory>
#include <span>
#include <string>

#include "engine/log/log.h"
#include "engine/render/sprite_decode.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::Sprite, "engine.Sprite")

namespace engine {
namespace {

constexpr std::string_view kPictureKind = "PNG image";

// The file is read and its header checked now; its pixels are decoded now only when the store
// asks for every fault up front, else read and decoded on first use. Nothing of the file is
// held until then.
Result<std::unique_ptr<Asset>> loadSprite(const std::filesystem::path& file,
                                          std::string_view storyPath, const ClassInfo&,
                                          ResourceStore& store) {
  auto bytes = readLimitedFile(file, storyPath, kPictureFileLimit);
  if (!bytes) return bytes.error();
  auto size = readPictureSize(bytesOf(bytes.value()), storyPath, kPictureKind);
  if (!size) return size.error();
  auto sprite = std::make_unique<Sprite>();
  sprite->width = size.value().width;
  sprite->height = size.value().height;
  if (store.decodesOnLoad()) {
    // The result is dropped at the end of this block: only a fault matters here, and the sprite
    // still decodes its file on first use.
    auto pixels =
        decodePicturePixels(bytesOf(bytes.value()), size.value(), storyPath, kPictureKind);
    if (!pixels) return pixels.error();
  }
  sprite->setFile(file, std::string(storyPath), store.log());
  return std::unique_ptr<Asset>(std::move(sprite));
}

[[maybe_unused]] const bool spriteLoaderRegistered =
    registerAssetLoader(Sprite::StaticClass(), {".png"}, loadSprite);

}  // namespace

// A negative side counts as zero; 4096 x 4096 gives 67108864 bytes.
std::size_t Sprite::byteCount() const {
  return static_cast<std::size_t>(width > 0 ? width : 0) *
         static_cast<std::size_t>(height > 0 ? height : 0) * 4;
}

std::span<const std::uint8_t> Sprite::pixels() const {
  if (!made_.empty()) return made_;
  if (!decoded_ && !file_.empty() && !undecodable_) {
    auto bytes = readLimitedFile(file_, source_, kPictureFileLimit);
    auto decoded =
        bytes ? decodePicturePixels(bytesOf(bytes.value()), {width, height}, source_, kPictureKind)
              : Result<DecodedPixels>(bytes.error());
    if (decoded) {
      decoded_ = std::move(decoded.value());
      held_ = true;
    } else {
      // Stays set until setFile or setPixels, so a bad file is read and logged once rather than at
      // every call.
      undecodable_ = true;
      if (log_ != nullptr) log_->error(decoded.error().message + "; it is drawn as nothing");
    }
  }
  if (!decoded_) return {};
  return {decoded_.get(), byteCount()};
}

void Sprite::setPixels(std::vector<std::uint8_t> pixels) {
  made_ = std::move(pixels);
  decoded_.reset();
  file_.clear();
  source_.clear();
  undecodable_ = false;
}

void Sprite::setPixels(DecodedPixels pixels) {
  made_.clear();
  decoded_ = std::move(pixels);
  file_.clear();
  source_.clear();
  undecodable_ = false;
}

void Sprite::setFile(std::filesystem::path file, std::string source, Log& log) {
  log_ = &log;
  made_.clear();
  decoded_.reset();
  held_ = false;
  file_ = std::move(file);
  source_ = std::move(source);
  undecodable_ = false;
}

// held_ stays true, because a texture may still stand for these pixels: releasableBytes goes on
// counting them and prepareAhead does not decode again.
void Sprite::dropDecodedPixels() const {
  if (!file_.empty()) decoded_.reset();
}

Asset::AheadWork Sprite::prepareAhead() const {
  if (file_.empty() || decoded_ || undecodable_ || held_) return {};
  struct Decoding {
    std::filesystem::path file;
    std::string source;
    PictureSize size;
    Result<DecodedPixels> pixels = Error{""};
  };
  // The job gets copies of the path, source and size, so the worker reads no member of the sprite
  // while the story's thread may change it.
  auto job = std::make_shared<Decoding>(Decoding{file_, source_, {width, height}});
  AheadWork ahead;
  ahead.work = [job] {
    auto bytes = readLimitedFile(job->file, job->source, kPictureFileLimit);
    job->pixels =
        bytes ? decodePicturePixels(bytesOf(bytes.value()), job->size, job->source, kPictureKind)
              : Result<DecodedPixels>(bytes.error());
  };
  // The raw this relies on AheadWorker::finishReady, which resolves the asset's handle first and
  // skips finish when the asset is gone.
  ahead.finish = [this, job] {
    // Used (or released, or given other pixels) meanwhile: the work is of no use now.
    if (decoded_ || undecodable_ || held_ || job->file != file_) return;
    if (job->pixels) {
      decoded_ = std::move(job->pixels.value());
      held_ = true;
    } else {
      undecodable_ = true;
      writeLog(log_, LogLevel::Error, job->pixels.error().message + "; it is drawn as nothing");
    }
  };
  return ahead;
}

std::size_t Sprite::releasableBytes() const {
  return !file_.empty() && held_ ? byteCount() : 0;
}

void Sprite::releaseDecoded() {
  if (file_.empty() || !held_) return;
  decoded_.reset();
  held_ = false;
  ++releases_;
}

}  // namespace engine
