/*
 * Carries assets' work from submit through queue_ to the worker and through done_ back to
 * finishReady, which runs each finish on the calling thread. mutex_ guards queue_, done_ and
 * stopping_; the counters are atomic and can be read without it. The inline build runs the work
 * inside submit but still leaves finish to finishReady.
 */
#include "engine/resources/ahead_worker.h"

#include "engine/object/object.h"

namespace engine {

#if defined(LOREKIT_AHEAD_INLINE)

AheadWorker::~AheadWorker() = default;

void AheadWorker::submit(ObjectHandle asset, Asset::AheadWork work) {
  ++pending_;
  if (work.work) work.work();
  done_.push_back({asset, std::move(work)});
  ++doneCount_;
}

void AheadWorker::finishReady(std::vector<ObjectHandle>& finished) {
  if (doneCount_.load() == 0) return;
  std::vector<Job> done;
  done.swap(done_);
  doneCount_ = 0;
  for (Job& job : done) {
    --pending_;
    if (resolveHandle(job.asset) == nullptr) continue;
    if (job.work.finish) job.work.finish();
    finished.push_back(job.asset);
  }
}

#else

AheadWorker::~AheadWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AheadWorker::submit(ObjectHandle asset, Asset::AheadWork work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({asset, std::move(work)});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  ++pending_;
  wake_.notify_one();
}

void AheadWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while the file is read and decoded, so submit and finishReady need not wait for it.
    lock.unlock();
    if (job.work.work) job.work.work();
    lock.lock();
    done_.push_back(std::move(job));
    ++doneCount_;
  }
}

void AheadWorker::finishReady(std::vector<ObjectHandle>& finished) {
  if (doneCount_.load() == 0) return;
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole batch under the lock, so that finish runs outside it.
    done.swap(done_);
    doneCount_ = 0;
  }
  for (Job& job : done) {
    --pending_;
    if (resolveHandle(job.asset) == nullptr) continue;  // freed meanwhile
    if (job.work.finish) job.work.finish();
    finished.push_back(job.asset);
  }
}

#endif

}  // namespace engine
