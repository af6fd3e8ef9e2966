#pragma once

// Runs GETs on libcurl's multi interface, on the calling thread: poll() calls
// curl_multi_perform once and collects what finished, so no frame ever waits on the network.
// [x] http and https only, for the first address and for every redirect (at most
//     maxRedirects of them); from an https address, redirects go to https only
// [x] loopback only: no name is looked up but localhost and loopback literals, redirects
//     included, and no socket opened to another address
// [x] TLS peers and host names verified unless verifyTls is off
// [x] body limit (the client's, and each request's own), enforced as the body arrives,
//     per-request timeout, cancel, and cancel by dropping the request
// [x] loopback addresses never go through a proxy from the environment
// [x] libcurl loaded by the first request (engine/net/curl_library.h); without it every
//     request fails, saying so
// [ ] POST, headers of our own, resuming

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/net/http_client.h"

namespace engine {

struct CurlLibrary;

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpSettings& settings = {});
  // Requests still running end as "cancelled".
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<WebRequest> get(std::string url) override;
  void poll() override;

  // Transfers holding a connection or waiting for one; cancelled and dropped requests leave
  // on the poll() after.
  std::size_t transfersInFlight() const { return transfers_.size(); }

  // One easy handle and its request; defined in the .cpp, where libcurl's callbacks use it.
  struct Transfer;

 private:
  // Loads libcurl and makes the multi handle, the first time.
  Status start();
  void finish(Transfer& transfer, int curlCode);
  void release(Transfer& transfer);

  HttpSettings settings_;
  const CurlLibrary* curl_ = nullptr;
  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
