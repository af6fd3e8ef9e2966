#pragma once

// An HTTP server on 127.0.0.1 at a free port, on a thread of its own, for the curl client's
// tests. Handlers that hold their answer back (/drip, /stall) wait until release(), which
// the destructor calls too, so stopping never waits on them.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

namespace net_test {

class LoopbackServer {
 public:
  static constexpr std::size_t kHalf = 4096;  // /drip sends this much, then waits
  static constexpr std::size_t kBig = 5000;   // the size of /big and /big-chunked

  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello, world", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/hello");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/loop");
    });
    server_.Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("http://lorekit-elsewhere.invalid/hello");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/passwd");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kBig, 'b'), "application/octet-stream");
    });
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream",
                                            [](std::size_t offset, httplib::DataSink& sink) {
                                              if (offset >= kBig) {
                                                sink.done();
                                                return true;
                                              }
                                              const std::string chunk(1000, 'c');
                                              return sink.write(chunk.data(), chunk.size());
                                            });
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      waitForRelease();
      response.set_content("late", "text/plain");
    });
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          2 * kHalf, "text/plain",
          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= kHalf) waitForRelease();
            const std::string half(kHalf, offset == 0 ? 'a' : 'z');
            return sink.write(half.data(), half.size());
          });
    });

    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the server runs; until then it would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~LoopbackServer() {
    release();
    server_.stop();
    thread_.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool isRunning() const { return port_ > 0 && server_.is_running(); }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void release() { released_ = true; }

 private:
  // Bounded, so that a test that forgets release() still ends.
  void waitForRelease() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!released_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> released_ = false;
};

}  // namespace net_test
