#pragma once

// Runs GETs on the browser's fetch (the web build). The page's fetches run on their own; the
// frame loop's poll() is the only place where what they brought reaches the requests, so a
// request changes only between frames, as with the native client.
// [x] http and https only; the same body limit, per-request timeout and error texts as
//     CurlHttpClient ("HTTP 404 for ...", "timed out after 30000 ms for ...", "body larger
//     than the limit of N bytes for ...", "cancelled")
// [x] cancel, and cancel by dropping the request: the fetch is aborted
// [x] loopbackOnly: only addresses that name this machine (127.0.0.0/8, localhost, [::1]);
//     a page cannot see the peer a name resolves to, so the name is what is checked
// [ ] maxRedirects and verifyTls: the browser follows redirects (up to its own 20) and checks
//     TLS itself; the CORS rules of the page's origin apply to every address
// Elsewhere every request fails at once, saying so.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace engine {

class FetchHttpClient final : public HttpClient {
 public:
  explicit FetchHttpClient(const HttpSettings& settings = {});
  // Requests still running end as "cancelled".
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  std::shared_ptr<WebRequest> get(std::string url) override;
  void poll() override;

  std::size_t transfersInFlight() const { return transfers_.size(); }

 private:
  struct Transfer {
    int id = 0;
    std::weak_ptr<WebRequest> request;
  };
  // Brings what the page received for `transfer` into its request; true once it is done.
  bool advance(const Transfer& transfer, WebRequest& request);

  HttpSettings settings_;
  int nextId_ = 1;
  std::vector<Transfer> transfers_;
  std::vector<std::uint8_t> chunk_;  // grows to the largest chunk seen, then stays
};

}  // namespace engine
