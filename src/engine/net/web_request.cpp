/*
 * Holds the state changes of one GET, from response headers through body chunks to a single final
 * outcome.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <string>

namespace engine {

std::string_view WebRequest::text() const {
  return {reinterpret_cast<const char*>(body_.data()), body_.size()};
}

float WebRequest::progress() const {
  if (done_) return 1.0f;
  if (bytesExpected_ == 0) return 0.0f;
  // Capped because more bytes may arrive than were announced; 50 of 200 gives 0.25.
  return std::min(1.0f, static_cast<float>(static_cast<double>(body_.size()) /
                                           static_cast<double>(bytesExpected_)));
}

void WebRequest::beginResponse(int status, std::uint64_t bytesExpected) {
  if (done_) return;
  status_ = status;
  bytesExpected_ = bytesExpected;
  if (bytesExpected > bodyLimit_) {
    fail("body larger than the limit of " + std::to_string(bodyLimit_) + " bytes for " + url_);
    return;
  }
  body_.clear();
}

void WebRequest::append(std::span<const std::uint8_t> chunk) {
  if (done_) return;
  // Compares with the room left, so nothing overflows: limit 10 with 8 held refuses 3. A limit
  // lowered below the held size leaves 0.
  if (chunk.size() > bodyLimit_ - std::min<std::uint64_t>(bodyLimit_, body_.size())) {
    fail("body larger than the limit of " + std::to_string(bodyLimit_) + " bytes for " + url_);
    return;
  }
  body_.insert(body_.end(), chunk.begin(), chunk.end());
}

void WebRequest::succeed() {
  done_ = true;
}

void WebRequest::fail(std::string error) {
  if (done_) return;
  done_ = true;
  // An empty error would read as success in succeeded().
  error_ = error.empty() ? "failed" : std::move(error);
}

}  // namespace engine
