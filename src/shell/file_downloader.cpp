#include "shell/file_downloader.h"

#include <memory>
#include <utility>

#include "engine/log/log.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite_decode.h"
#include "engine/resources/story_json.h"
#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(FileDownloader, "FileDownloader")

namespace {

std::shared_ptr<engine::WebRequest> send(engine::Runtime& runtime, const std::string& url) {
  return runtime.platform().http().get(url);
}

// The failure of a finished request, or of one whose body outgrew `limit` (cancelled then).
std::string problemOf(engine::WebRequest& request, std::uint64_t limit) {
  if (request.bytesReceived() > limit || request.bytesExpected() > limit) {
    request.cancel();
    return "larger than " + std::to_string(limit) + " bytes";
  }
  if (!request.isDone()) return {};
  if (!request.error().empty()) return request.error();
  return {};
}

void traceDownload(engine::Trace& trace, const char* kind, const std::string& url, bool ok) {
  if (trace.enabled())
    trace.record("more_apps_download",
                 {{"kind", kind}, {"url", url}, {"result", ok ? "ok" : "failed"}});
}

// A sprite the world's resources own, so references to it test for liveness and it is freed
// once nothing shows it.
engine::Sprite* keep(engine::Runtime& runtime, std::unique_ptr<engine::Sprite> sprite) {
  static std::uint64_t serial = 0;
  engine::ResourceStore& store = runtime.world().resources();
  return static_cast<engine::Sprite*>(
      store.add("MoreApps/picture_" + std::to_string(++serial), std::move(sprite)));
}

}  // namespace

engine::Routine FileDownloader::DownloadImage(engine::Runtime& aRuntime, std::string aURL,
                                              std::string aKey, ImageCallback aCallback) {
  std::shared_ptr<engine::WebRequest> request = send(aRuntime, aURL);
  std::string problem;
  while (!request->isDone() && problem.empty()) {
    co_await engine::NextFrame{};
    problem = problemOf(*request, MAX_IMAGE_BYTES);
  }
  if (problem.empty()) problem = problemOf(*request, MAX_IMAGE_BYTES);
  std::unique_ptr<engine::Sprite> sprite;
  if (problem.empty()) {
    auto decoded = engine::decodeSprite(request->bytes(), aURL);
    if (decoded) {
      sprite = std::move(decoded.value());
    } else {
      aRuntime.log().warning("More apps: " + decoded.error().message + "; a placeholder shows");
    }
  } else {
    aRuntime.log().warning("More apps: the picture " + aURL + " did not download (" + problem +
                           "); a placeholder shows");
  }
  traceDownload(aRuntime.trace(), "image", aURL, sprite != nullptr);
  if (!sprite) sprite = engine::placeholderSprite();
  engine::Sprite* kept = keep(aRuntime, std::move(sprite));
  request.reset();
  if (aCallback) aCallback(ImageData(std::move(aKey), kept));
}

engine::Routine FileDownloader::DownloadJSON(engine::Runtime& aRuntime, std::string aURL,
                                             JsonCallback aCallback,
                                             FailedCallback aFailedCallback) {
  std::shared_ptr<engine::WebRequest> request = send(aRuntime, aURL);
  std::string problem;
  while (!request->isDone() && problem.empty()) {
    co_await engine::NextFrame{};
    problem = problemOf(*request, MAX_JSON_BYTES);
  }
  if (problem.empty()) problem = problemOf(*request, MAX_JSON_BYTES);
  nlohmann::json document;
  if (problem.empty()) {
    auto parsed = engine::parseJsonFile(request->text(), aURL);
    if (parsed) {
      document = std::move(parsed.value());
    } else {
      problem = parsed.error().message;
    }
  } else {
    problem = aURL + ": " + problem;
  }
  request.reset();
  traceDownload(aRuntime.trace(), "list", aURL, problem.empty());
  if (!problem.empty()) {
    aRuntime.log().warning("More apps: the list did not download: " + problem);
    if (aFailedCallback) aFailedCallback();
    co_return;
  }
  if (aCallback) aCallback(document);
}
