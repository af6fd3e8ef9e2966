#pragma once

// Every device service a story reaches, behind one interface with a headless side
// (engine/headless: deterministic, fixed step) and an SDL2 side (engine/sdl). Story code
// never talks to a device directly: it goes through its world's runtime's platform.
//
// The platform holds the run's log and trace, so that its services report into the run they
// serve from the moment they start; the runtime that takes the platform writes to them too.

#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/device/url_opener.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/device_facts.h"
#include "engine/platform/display.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/input_source.h"
#include "engine/trace/trace.h"

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  // "headless", "sdl".
  virtual std::string_view name() const = 0;

  virtual FrameClock& clock() = 0;
  // Collects what the device reported since the last frame. False once the person closed
  // the window or asked the system to quit (and from then on).
  virtual bool pumpEvents() = 0;
  // Fills the world's input before each frame from what pumpEvents collected.
  virtual InputSource& input() = 0;
  virtual Display& display() = 0;
  virtual AudioDevice& audio() = 0;
  virtual const DeviceFacts& device() const = 0;
  // Opens an address in the person's browser (http and https only).
  virtual UrlOpener& browser() = 0;
  // Downloads; the frame loop polls it once per frame.
  virtual HttpClient& http() = 0;

  Log& log() { return log_; }
  Trace& trace() { return trace_; }

 private:
  // Made before the services of a derived platform and ended after them.
  Log log_;
  Trace trace_;
};

}  // namespace engine
