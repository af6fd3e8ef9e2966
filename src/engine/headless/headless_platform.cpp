/*
 * Supplies a headless run's HTTP client, screen state and input size from its settings. The
 * display keeps the device's orientation apart from the one shown, so a lock can override it and
 * later be lifted.
 */
#include "engine/headless/headless_platform.h"

#include "engine/net/folder_http_client.h"
#ifdef __EMSCRIPTEN__
#include "engine/net/fetch_http_client.h"
#else
#include "engine/net/curl_http_client.h"
#endif
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace engine {
namespace {

std::unique_ptr<HttpClient> makeHttpClient(const HeadlessPlatformSettings& settings) {
  if (settings.webFolder)
    return std::make_unique<FolderHttpClient>(*settings.webFolder, settings.http);
  // Set on a copy, whatever the caller's settings say: without a web folder, requests stay on this
  // machine.
  HttpSettings loopback = settings.http;
  loopback.loopbackOnly = true;
#ifdef __EMSCRIPTEN__
  return std::make_unique<FetchHttpClient>(loopback);
#else
  return std::make_unique<CurlHttpClient>(loopback);
#endif
}

}  // namespace

Result<Screenshot> HeadlessDisplay::screenshot() {
  return Error{"A headless run draws nothing, so there is no screenshot"};
}

void HeadlessDisplay::lockOrientation(std::optional<ScreenOrientation> orientation) {
  // Stored before show(), which reads locked_ for its trace record.
  locked_ = orientation;
  show(orientation.value_or(deviceOrientation_));
}

void HeadlessDisplay::turnDevice(ScreenOrientation orientation) {
  // Remembered even under a lock, so that lifting the lock shows the way the device was last
  // turned.
  deviceOrientation_ = orientation;
  if (!locked_) show(orientation);
}

void HeadlessDisplay::show(ScreenOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  if (traceEnabled())
    traceEvent("orientation",
               {{"orientation", orientationName(orientation)}, {"locked", locked_.has_value()}});
}

void HeadlessPlatform::ScreenInput::beforeFrame(World& world, uint64_t, double) {
  world.input().screenSize = display_.screenSize();
}

// settings_ is declared first and so is filled before the members that read it; the lambda keeps
// its own copy.
HeadlessPlatform::HeadlessPlatform(HeadlessPlatformSettings settings)
    : settings_(std::move(settings)),
      clock_(settings_.fps, settings_.paced),
      display_(settings_.screenSize, settings_.orientation),
      input_(display_),
      http_([settings = settings_] { return makeHttpClient(settings); }) {}

}  // namespace engine
