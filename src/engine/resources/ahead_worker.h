#pragma once

// One worker thread for the part of assets' ahead-of-use work that touches nothing shared
// (reading and decoding a file). Story code never runs on it: the story's thread hands the
// results to their assets (finishReady), once per frame. A browser build without threads
// does the work as it is handed over instead.

#include <atomic>
#include <deque>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LOREKIT_AHEAD_INLINE 1
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "engine/object/object_handle.h"
#include "engine/resources/asset.h"

namespace engine {

class AheadWorker {
 public:
  AheadWorker() = default;
  // Waits for the work in hand; work not begun is dropped.
  ~AheadWorker();
  AheadWorker(const AheadWorker&) = delete;
  AheadWorker& operator=(const AheadWorker&) = delete;

  // The thread starts with the first work.
  void submit(ObjectHandle asset, Asset::AheadWork work);
  // Finishes the done work whose asset still lives, appending those assets to `finished`.
  // Allocates nothing when no work is done.
  void finishReady(std::vector<ObjectHandle>& finished);
  // Work submitted and not finished yet.
  std::size_t pending() const { return pending_.load(); }

 private:
  struct Job {
    ObjectHandle asset;
    Asset::AheadWork work;
  };
  std::vector<Job> done_;
  std::atomic<std::size_t> pending_{0};
  std::atomic<std::size_t> doneCount_{0};
#if !defined(LOREKIT_AHEAD_INLINE)
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
#endif
};

}  // namespace engine
