#pragma once

// Runs code that must not block on FIFOs. Should it block anyway (a reader waiting in open
// or read for a writer), the guard opens each FIFO for writing and closes it again, which
// lets the reader go on with an empty file, and reports that it had to. Only a FIFO that a
// reader holds open can be opened for writing without blocking, so code that is merely slow
// (a sanitized build on a busy machine) is not taken for blocked.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

namespace story_test {

template <class Fn>
auto callUnblocked(Fn fn, const std::vector<std::filesystem::path>& fifos, bool& blocked) {
  auto result = std::async(std::launch::async, std::move(fn));
  blocked = false;
  // Long enough for a large story under a sanitizer on a busy machine: only a reader that
  // really waits on a FIFO takes longer.
  auto wait = std::chrono::milliseconds(10000);
  while (result.wait_for(wait) != std::future_status::ready) {
    wait = std::chrono::milliseconds(50);
    for (const auto& fifo : fifos) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;  // no reader is waiting on it
      blocked = true;
      ::close(fd);
    }
  }
  return result.get();
}

}  // namespace story_test
