#pragma once

// The two downloads of the more-apps panel, as routines the caller starts on its own
// component (so that stopping the component's routines drops the requests). Requests go
// through the platform's HTTP client, which the frame loop polls once per frame; no frame
// waits on the network. Nothing identifying the child or the device is sent: a plain GET of
// the address.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class FileDownloader : public engine::Behaviour {
  ENGINE_CLASS(FileDownloader, engine::Behaviour)
 public:
  // A list is a few kilobytes; a body beyond this is refused as not a list.
  static constexpr std::uint64_t MAX_JSON_BYTES = 1024 * 1024;
  // Pictures beyond this are not decoded (the placeholder shows).
  static constexpr std::uint64_t MAX_IMAGE_BYTES = 16 * 1024 * 1024;

  // What the pictures of one list may take together, counted as they arrive: the bytes
  // downloaded (100 entries of MAX_IMAGE_BYTES would be 1.6 GB) and the pixels decoded. A
  // picture that would go past either is stopped and shows the placeholder, with a warning.
  struct PictureBudget {
    static constexpr std::uint64_t MAX_BYTES = 32 * 1024 * 1024;
    static constexpr std::int64_t MAX_PIXELS = 32 * 1024 * 1024;
    std::uint64_t bytes = 0;
    std::int64_t pixels = 0;
  };

  struct ImageData {
    std::string key;
    engine::Ref<engine::Sprite> sprite;
    ImageData(std::string aKey, engine::Ref<engine::Sprite> aSprite)
        : key(std::move(aKey)), sprite(aSprite) {}
  };

  using ImageCallback = std::function<void(ImageData)>;
  using JsonCallback = std::function<void(const nlohmann::json&)>;
  using FailedCallback = std::function<void()>;

  // Calls back once, always: a picture that cannot be downloaded or decoded, is over the
  // picture limits (engine/render/sprite_decode.h) or past the budget it shares with the other
  // pictures of its list, comes as a placeholder, with a warning naming the address.
  static engine::Routine DownloadImage(std::string aURL, std::string aKey, ImageCallback aCallback,
                                       std::shared_ptr<PictureBudget> aBudget = nullptr);
  // Calls exactly one of the two. A failed request, a body that is too large or text that
  // is not JSON fails, with a warning naming the address and what is wrong.
  static engine::Routine DownloadJSON(std::string aURL, JsonCallback aCallback,
                                      FailedCallback aFailedCallback);
};
