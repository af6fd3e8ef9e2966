#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One GET, as its HttpClient advances it. Its state changes only inside the client's poll()
// (or by cancel()), so a frame reads a consistent picture. Once done it never changes again.
class WebRequest {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && error_.empty(); }
  // Empty unless the request failed or was cancelled ("cancelled").
  const std::string& error() const { return error_; }
  // The HTTP status of the last response, 0 before one arrived or when none came.
  int status() const { return status_; }
  // The body received so far; the whole body once succeeded().
  std::span<const std::uint8_t> bytes() const { return body_; }
  std::string_view text() const;
  std::uint64_t bytesReceived() const { return body_.size(); }
  // From Content-Length; 0 when the server did not say.
  std::uint64_t bytesExpected() const { return bytesExpected_; }
  // 0..1 by bytes, 0 while the size is unknown; 1 when done, whatever the outcome.
  float progress() const;

  // The longest body this request takes, below the client's own limit: a longer one fails the
  // request as it arrives ("body larger than the limit of N bytes for URL"), and the client
  // stops the transfer then. Set it before the client's next poll().
  void limitBody(std::uint64_t maxBytes) { bodyLimit_ = maxBytes; }
  std::uint64_t bodyLimit() const { return bodyLimit_; }

  // Stops the transfer: the request is done at once with the error "cancelled", and the
  // client lets go of its connection on its next poll(). Does nothing once done.
  void cancel() { fail("cancelled"); }

  // The client's side. Every call does nothing once the request is done.
  // A response's headers arrived; following a redirect, the next response replaces them.
  void beginResponse(int status, std::uint64_t bytesExpected);
  // Fails the request instead when the body would outgrow bodyLimit().
  void append(std::span<const std::uint8_t> chunk);
  void succeed();
  void fail(std::string error);

 private:
  std::string url_;
  std::vector<std::uint8_t> body_;
  std::string error_;
  std::uint64_t bytesExpected_ = 0;
  std::uint64_t bodyLimit_ = UINT64_MAX;
  int status_ = 0;
  bool done_ = false;
};

}  // namespace engine
