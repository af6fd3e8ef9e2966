/*
 * Checks that the loading bar's horizontal scale follows received bytes over bundle size. A
 * loopback HTTP server on its own thread sends half of the bundle and holds the rest back, sharing
 * two atomic flags with the test thread: one lets the rest go, the other ends the wait at
 * shutdown. The test steps frames until half has arrived, compares the bar with the same ratio,
 * then releases the rest and waits for the load to finish.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/bundles/bundle_story.h"
#include "shell/loading_progress_bar.h"

namespace {

using namespace bundle_test;

// Serves one bundle in two halves: the second only once release() was called.
class DrippingServer {
 public:
  explicit DrippingServer(std::string body) : body_(std::move(body)) {
    server_.Get("/page.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          body_.size(), "application/gzip", [this](size_t offset, size_t, httplib::DataSink& sink) {
            const size_t half = body_.size() / 2;
            if (offset == 0) return sink.write(body_.data(), half);
            // Waits on a server thread, so frames go on meanwhile. Without the stopping_ test, a
            // failed ASSERT before release() would leave this loop running and the join() in the
            // destructor would hang.
            while (!released_ && !stopping_)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return sink.write(body_.data() + offset, body_.size() - offset);
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~DrippingServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.tar.gz"; }
  void release() { released_ = true; }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> released_ = false;
  std::atomic<bool> stopping_ = false;
};

TEST(LoadingProgressBarTest, TheBarFollowsTheBytesOfTheBundleDownload) {
  // Incompressible, so that the halves are large enough to arrive apart.
  std::string noise;
  uint32_t seed = 7;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so each run gets the same noise. The top byte is used
    // because the low bits of such a generator repeat quickly.
    seed = seed * 1664525u + 1013904223u;
    noise.push_back(static_cast<char>(seed >> 24));
  }
  const std::string bundle =
      tarGz({{"scenes/03_Page.json", kBundledScene}, {"Sprites/noise.bin", noise}});
  DrippingServer server(bundle);
  story_test::TempDir story{"progress-story"};
  story_test::TempDir cache{"progress-cache"};
  writePageStory(story, bundlesJson({server.url(), bundle}, {server.url(), bundle}));
  BundleRun run(story.path(), cache.path());
  engine::Runtime::Scope scope(run.runtime());

  engine::GameObject* screen = run.world().createObject("LoadingScreen");
  engine::GameObject* bar = screen->addChild(std::make_unique<engine::GameObject>("Bar"));
  auto* progress = screen->AddComponent<LoadingProgressBar>();
  progress->bar = &bar->transform();
  progress->fullWidth = 4;
  run.frame();
  EXPECT_EQ(bar->transform().localScale.x, 0);

  run.bundles().initialize();
  run.bundles().setActiveVariants({"hd"});
  auto operation = run.bundles().loadSceneAsync("03_page", "03_Page", false);
  const uint64_t half = bundle.size() / 2;
  ASSERT_TRUE(run.frameUntil([&] { return run.bundles().progress().bytesReceived >= half; }));
  run.frame();
  // Read after the frame, which may itself have brought in more bytes. Exactly half received would
  // give 4 * 0.5 = 2; the bounds below rule out an empty or a full bar.
  const float expected = 4.0f * static_cast<float>(run.bundles().progress().bytesReceived) /
                         static_cast<float>(bundle.size());
  EXPECT_GT(expected, 0.5f);
  EXPECT_LT(expected, 4.0f);
  EXPECT_FLOAT_EQ(bar->transform().localScale.x, expected);

  server.release();
  ASSERT_TRUE(run.frameUntil([&] { return operation.isDone(); }));
  EXPECT_FALSE(run.bundles().hasError()) << run.bundles().error();
}

}  // namespace
