#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/net/http_client.h"

namespace engine {

// Makes its client on the first request, so that a run that downloads nothing starts no
// HTTP machinery and polling it costs nothing.
class LazyHttpClient final : public HttpClient {
 public:
  using Factory = std::function<std::unique_ptr<HttpClient>()>;
  explicit LazyHttpClient(Factory make) : make_(std::move(make)) {}

  std::shared_ptr<WebRequest> get(std::string url) override {
    if (!client_) client_ = make_();
    return client_->get(std::move(url));
  }
  void poll() override {
    if (client_) client_->poll();
  }
  bool started() const { return client_ != nullptr; }

 private:
  Factory make_;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace engine
