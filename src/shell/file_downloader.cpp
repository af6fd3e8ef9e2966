/*
 * Fetches the more-apps list and its pictures without blocking a frame: both routines send a
 * request, yield once per frame while it runs, and check its size and error after each yield. A
 * picture must also fit a budget of bytes and pixels that the routines of one list share through a
 * pointer. Whatever goes wrong with a picture ends in a placeholder handed to the callback, while
 * a bad list calls the failure callback instead.
 */
#include "shell/file_downloader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite_decode.h"
#include "engine/resources/story_json.h"
#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(FileDownloader, "FileDownloader")

namespace {

std::shared_ptr<engine::WebRequest> send(const std::string& url) {
  return engine::Runtime::require("FileDownloader").platform().http().get(url);
}

// The failure of a finished request, or of one whose body outgrew `limit` (cancelled then).
std::string problemOf(engine::WebRequest& request, std::uint64_t limit) {
  // The expected size is tested too, so a body announced as too large is given up before it has
  // all arrived. A body of exactly the limit passes.
  if (request.bytesReceived() > limit || request.bytesExpected() > limit) {
    request.cancel();
    return "larger than " + std::to_string(limit) + " bytes";
  }
  // An empty result means no problem so far; it does not mean that the request has finished.
  if (!request.isDone()) return {};
  if (!request.error().empty()) return request.error();
  return {};
}

void traceDownload(const char* kind, const std::string& url, bool ok) {
  if (engine::traceEnabled())
    engine::traceEvent("more_apps_download",
                       {{"kind", kind}, {"url", url}, {"result", ok ? "ok" : "failed"}});
}

// A sprite the world's resources own, so references to it test for liveness and it is freed
// once nothing shows it.
engine::Sprite* keep(std::unique_ptr<engine::Sprite> sprite) {
  // The running number gives each stored picture its own name, even when two come from the same
  // address.
  static std::uint64_t serial = 0;
  engine::ResourceStore& store = engine::Runtime::require("FileDownloader").world().resources();
  return static_cast<engine::Sprite*>(
      store.add("MoreApps/picture_" + std::to_string(++serial), std::move(sprite)));
}

std::string budgetSpent() {
  return "the list's pictures together are larger than " +
         std::to_string(FileDownloader::PictureBudget::MAX_BYTES) + " bytes";
}

// Counts what arrived since the last call against the list's budget; the problem once the
// list's pictures together are past it.
std::string spend(FileDownloader::PictureBudget& budget, const engine::WebRequest& request,
                  std::uint64_t& counted) {
  // Only the growth is added: with 3000 bytes counted and 5000 received, the budget grows by 2000.
  // The min keeps the unsigned subtraction from wrapping should the received count ever be below
  // the counted one.
  budget.bytes += request.bytesReceived() - std::min(counted, request.bytesReceived());
  counted = request.bytesReceived();
  return budget.bytes <= FileDownloader::PictureBudget::MAX_BYTES ? std::string() : budgetSpent();
}

// The picture, or the placeholder, to the caller, once.
void deliver(const std::string& url, std::string key, std::unique_ptr<engine::Sprite> sprite,
             const FileDownloader::ImageCallback& callback) {
  // Traced before the placeholder is filled in, because afterwards a failed picture would look
  // like a good one.
  traceDownload("image", url, sprite != nullptr);
  if (!sprite) sprite = engine::placeholderSprite();
  engine::Sprite* kept = keep(std::move(sprite));
  if (callback) callback(FileDownloader::ImageData(std::move(key), kept));
}

}  // namespace

engine::Routine FileDownloader::DownloadImage(std::string aURL, std::string aKey,
                                              ImageCallback aCallback,
                                              std::shared_ptr<PictureBudget> aBudget) {
  // A caller that passes no budget gets a fresh one, so the picture is then limited only by
  // itself.
  if (!aBudget) aBudget = std::make_shared<PictureBudget>();
  if (aBudget->bytes >= PictureBudget::MAX_BYTES) {
    engine::logWarning("More apps: the picture " + aURL + " was not downloaded (" + budgetSpent() +
                       "); a placeholder shows");
    deliver(aURL, std::move(aKey), nullptr, aCallback);
    co_return;
  }
  std::shared_ptr<engine::WebRequest> request = send(aURL);
  // The check above keeps this subtraction from wrapping. With 20 MiB already spent, 12 MiB remain
  // and become the limit in place of 16 MiB. Other pictures may spend from the budget meanwhile,
  // which is why spend tests the total again as bytes arrive.
  request->limitBody(std::min(MAX_IMAGE_BYTES, PictureBudget::MAX_BYTES - aBudget->bytes));
  std::uint64_t counted = 0;
  std::string problem;
  while (!request->isDone() && problem.empty()) {
    co_await engine::NextFrame{};
    problem = problemOf(*request, MAX_IMAGE_BYTES);
    if (problem.empty()) problem = spend(*aBudget, *request, counted);
  }
  // Needed for a request that was already done before the loop, and so was never checked. After a
  // normal run it repeats the last check, and `counted` keeps the bytes from being added twice.
  if (problem.empty()) problem = problemOf(*request, MAX_IMAGE_BYTES);
  if (problem.empty()) problem = spend(*aBudget, *request, counted);
  if (!problem.empty()) request->cancel();
  std::unique_ptr<engine::Sprite> sprite;
  if (problem.empty()) {
    // The size is read ahead of decoding, so a picture over the pixel budget is turned away
    // without being decoded. Two pictures of 4000 by 4000 make 32,000,000 pixels and fit under
    // 33,554,432; a third does not.
    auto size = engine::readPictureSize(request->bytes(), aURL);
    const std::int64_t pixels = size ? std::int64_t{size.value().width} * size.value().height : 0;
    if (size && aBudget->pixels + pixels > PictureBudget::MAX_PIXELS) {
      engine::logWarning("More apps: the picture " + aURL + " is not shown: the list's pictures " +
                         "together are over " + std::to_string(PictureBudget::MAX_PIXELS) +
                         " pixels; a placeholder shows");
    } else {
      // A picture whose size cannot be read also comes here, adding 0 pixels, and the decoder
      // supplies the error for the warning.
      aBudget->pixels += pixels;  // a picture that does not decode has still asked for them
      auto decoded = engine::decodeSprite(request->bytes(), aURL);
      if (decoded) {
        sprite = std::move(decoded.value());
      } else {
        engine::logWarning("More apps: " + decoded.error().message + "; a placeholder shows");
      }
    }
  } else {
    engine::logWarning("More apps: the picture " + aURL + " did not download (" + problem +
                       "); a placeholder shows");
  }
  request.reset();
  deliver(aURL, std::move(aKey), std::move(sprite), aCallback);
}

engine::Routine FileDownloader::DownloadJSON(std::string aURL, JsonCallback aCallback,
                                             FailedCallback aFailedCallback) {
  std::shared_ptr<engine::WebRequest> request = send(aURL);
  request->limitBody(MAX_JSON_BYTES);
  std::string problem;
  while (!request->isDone() && problem.empty()) {
    co_await engine::NextFrame{};
    problem = problemOf(*request, MAX_JSON_BYTES);
  }
  // As for pictures, this covers a request that was done before the loop could check it.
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
  traceDownload("list", aURL, problem.empty());
  if (!problem.empty()) {
    engine::logWarning("More apps: the list did not download: " + problem);
    // Leaving right after the failure callback keeps the success callback from running as well.
    if (aFailedCallback) aFailedCallback();
    co_return;
  }
  // The document belongs to this routine and goes with it, so a callback must copy what it wants
  // to keep.
  if (aCallback) aCallback(document);
}
