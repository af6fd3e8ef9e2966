#pragma once

// Serves GETs from a folder, for headless runs that must repeat exactly: no network, no
// wall clock, and every request completes on the first poll() after its get().
// http(s)://HOST[:PORT]/PATH maps to FOLDER/HOST/PATH. The port, query and fragment are
// ignored; the host is lower case and PATH is percent-decoded before it is looked up.
// [x] a missing file fails like a 404 (status 404)
// [x] a path that would leave FOLDER ("..", "%2e%2e", a symbolic link pointing outside) is
//     refused with status 0
// [x] the body limit of the settings; their timeout, redirects and TLS do not apply

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace engine {

class FolderHttpClient final : public HttpClient {
 public:
  explicit FolderHttpClient(std::filesystem::path folder, const HttpSettings& settings = {});

  std::shared_ptr<WebRequest> get(std::string url) override;
  void poll() override;

  std::size_t requestsWaiting() const { return waiting_.size(); }

 private:
  void serve(WebRequest& request) const;

  std::filesystem::path folder_;
  HttpSettings settings_;
  std::vector<std::weak_ptr<WebRequest>> waiting_;
};

}  // namespace engine
