#pragma once

// A download client for platforms that have none: every request fails at once, saying so.

#include <memory>
#include <string>
#include <utility>

#include "engine/net/http_client.h"

namespace engine {

class OfflineHttpClient final : public HttpClient {
 public:
  std::shared_ptr<WebRequest> get(std::string url) override {
    return failedRequest(std::move(url), "downloads are not available on this platform");
  }
  void poll() override {}
};

}  // namespace engine
