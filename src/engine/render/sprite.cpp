#include "engine/render/sprite.h"

#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::Sprite, "engine.Sprite")

namespace engine {
namespace {

constexpr int kChannels = 4;

Result<std::unique_ptr<Asset>> loadSprite(const std::filesystem::path&, std::string_view storyPath,
                                          const ClassInfo&, ResourceStore& store) {
  auto bytes = readStoryFile(store.rootFor(storyPath), storyPath, kPictureFileLimit);
  if (!bytes) return bytes.error();
  const std::string& data = bytes.value();
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  // The limit keeps the size within an int, as stb_image takes it.
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                           static_cast<int>(data.size()), &width, &height,
                                           &channelsInFile, kChannels);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Error{std::string(storyPath) + ": not a readable PNG image (" +
                 (reason != nullptr ? reason : "unknown reason") + ")"};
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->width = width;
  sprite->height = height;
  const auto byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                         static_cast<std::size_t>(kChannels);
  sprite->pixels.assign(decoded, decoded + byteCount);
  stbi_image_free(decoded);
  return std::unique_ptr<Asset>(std::move(sprite));
}

[[maybe_unused]] const bool spriteLoaderRegistered =
    registerAssetLoader(Sprite::StaticClass(), {".png"}, loadSprite);

}  // namespace
}  // namespace engine
