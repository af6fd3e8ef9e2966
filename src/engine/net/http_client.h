#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/net/web_request.h"

namespace engine {

struct HttpSettings {
  // A body beyond this fails the request, whether Content-Length announced it or not.
  std::uint64_t maxBodyBytes = 256ull * 1024 * 1024;
  // For each request, from get() to the last byte, connecting included.
  std::chrono::milliseconds timeout{30'000};
  int maxRedirects = 5;
  bool verifyTls = true;
  // Connect only to this machine (127.0.0.0/8, ::1), redirects included: a headless run
  // talks to servers its tests start, never to the network.
  bool loopbackOnly = false;
  // How long poll() may wait for network activity while a transfer is in flight. Zero (the
  // default) never waits. A headless run that is not kept to the wall clock sets it to one
  // frame's step, so its downloads take about as many frames as they take time, instead of
  // the run's seconds passing before the first byte arrives.
  std::chrono::milliseconds pollWait{0};
  // Where the client's own faults are written (a request's failure is its own error text);
  // none: standard error. The platform passes its run's log.
  Log* log = nullptr;
};

// Fetches addresses for the frame loop without ever blocking it.
// [x] GET of http and https addresses; any other scheme fails at once, inside get()
// [x] requests advance only in poll(), which the frame loop calls once per frame
// [x] dropping the last shared_ptr to a running request cancels it
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET. The request comes back already done when its address is refused.
  virtual std::shared_ptr<WebRequest> get(std::string url) = 0;
  // Advances every transfer as far as it can without waiting; returns at once when idle.
  virtual void poll() = 0;
};

// A request that failed before it started, for get() to return.
std::shared_ptr<WebRequest> failedRequest(std::string url, std::string error);

}  // namespace engine
