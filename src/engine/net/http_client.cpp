/*
 * Builds a request that is already done, so a refusal reaches the caller like any other failure.
 */
#include "engine/net/http_client.h"

#include <utility>

namespace engine {

std::shared_ptr<WebRequest> failedRequest(std::string url, std::string error) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  request->fail(std::move(error));
  return request;
}

}  // namespace engine
