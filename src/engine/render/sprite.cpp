#include "engine/render/sprite.h"

#include <memory>
#include <string>

#include "engine/render/sprite_decode.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/story_file.h"

ENGINE_DEFINE_CLASS(engine::Sprite, "engine.Sprite")

namespace engine {
namespace {

Result<std::unique_ptr<Asset>> loadSprite(const std::filesystem::path&, std::string_view storyPath,
                                          const ClassInfo&, ResourceStore& store) {
  auto bytes = readStoryFile(store.rootFor(storyPath), storyPath, kPictureFileLimit);
  if (!bytes) return bytes.error();
  const std::string& data = bytes.value();
  auto sprite = decodeSprite({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()},
                             storyPath, "PNG image");
  if (!sprite) return sprite.error();
  return std::unique_ptr<Asset>(std::move(sprite.value()));
}

[[maybe_unused]] const bool spriteLoaderRegistered =
    registerAssetLoader(Sprite::StaticClass(), {".png"}, loadSprite);

}  // namespace
}  // namespace engine
