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

std::span<const std::uint8_t> bytesOf(const std::string& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// The file is read and its header checked now; its pixels are decoded now only when the store
// asks for every fault up front, else on first use.
Result<std::unique_ptr<Asset>> loadSprite(const std::filesystem::path&, std::string_view storyPath,
                                          const ClassInfo&, ResourceStore& store) {
  auto bytes = readStoryFile(store.rootFor(storyPath), storyPath, kPictureFileLimit);
  if (!bytes) return bytes.error();
  auto encoded = std::make_shared<const std::string>(std::move(bytes.value()));
  auto size = readPictureSize(bytesOf(*encoded), storyPath, kPictureKind);
  if (!size) return size.error();
  auto sprite = std::make_unique<Sprite>();
  sprite->width = size.value().width;
  sprite->height = size.value().height;
  if (store.decodesOnLoad()) {
    auto pixels = decodePicturePixels(bytesOf(*encoded), size.value(), storyPath, kPictureKind);
    if (!pixels) return pixels.error();
  }
  sprite->setEncoded(std::move(encoded), std::string(storyPath));
  return std::unique_ptr<Asset>(std::move(sprite));
}

[[maybe_unused]] const bool spriteLoaderRegistered =
    registerAssetLoader(Sprite::StaticClass(), {".png"}, loadSprite);

}  // namespace

const std::vector<std::uint8_t>& Sprite::pixels() const {
  if (!pixels_.empty() || !encoded_ || undecodable_) return pixels_;
  auto decoded = decodePicturePixels(bytesOf(*encoded_), {width, height}, source_, kPictureKind);
  if (decoded) {
    pixels_ = std::move(decoded.value());
  } else {
    undecodable_ = true;
    logError(decoded.error().message + "; it is drawn as nothing");
  }
  return pixels_;
}

void Sprite::setPixels(std::vector<std::uint8_t> pixels) {
  pixels_ = std::move(pixels);
  encoded_.reset();
  source_.clear();
  undecodable_ = false;
}

void Sprite::setEncoded(std::shared_ptr<const std::string> encoded, std::string source) {
  pixels_.clear();
  encoded_ = std::move(encoded);
  source_ = std::move(source);
  undecodable_ = false;
}

void Sprite::dropDecodedPixels() const {
  if (encoded_) std::vector<std::uint8_t>().swap(pixels_);
}

}  // namespace engine
