#pragma once

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"

namespace net_test {

// Polls like the frame loop until `done()` holds. The deadline only keeps a fault from
// hanging the tests: false means it passed.
template <class Condition>
bool pollUntil(engine::HttpClient& client, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace net_test
