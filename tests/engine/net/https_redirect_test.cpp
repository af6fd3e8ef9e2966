// Redirects never leave https: a list or picture asked for over https must not come over plain
// http, wherever the server sends it. The HTTPS server is a small Python one on the loopback
// address (tests/data/tls), with a self-signed certificate, so these requests skip verifying it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/net/curl_http_client.h"
#include "engine/net/loopback_server.h"
#include "engine/net/poll_until.h"

extern char** environ;

namespace {

// The Python server, started with the plain server's port; stopped by closing its input.
class HttpsServer {
 public:
  explicit HttpsServer(int plainPort) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string script =
        std::string(LOREKIT_SOURCE_DIR) + "/tests/data/tls/redirecting_https_server.py";
    std::string port = std::to_string(plainPort);
    std::string python = "python3";
    char* argv[] = {python.data(), script.data(), port.data(), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    toServer_ = input[1];
    if (spawned != 0) {
      pid_ = -1;
      close(output[0]);
      return;
    }
    std::string line;
    char c = 0;
    while (read(output[0], &c, 1) == 1 && c != '\n') line += c;
    close(output[0]);
    port_ = line.empty() ? -1 : std::stoi(line);
  }
  ~HttpsServer() {
    if (toServer_ >= 0) close(toServer_);
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  bool isRunning() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = -1;
  int toServer_ = -1;
  int port_ = -1;
};

TEST(HttpsRedirects, StayOnHttpsAndNeverGoDownToHttp) {
  net_test::LoopbackServer plain;
  ASSERT_TRUE(plain.isRunning());
  const std::string plainUrl = plain.url("");
  HttpsServer secure(std::stoi(plainUrl.substr(plainUrl.rfind(':') + 1)));
  ASSERT_TRUE(secure.isRunning()) << "python3 could not start the HTTPS server";
  engine::HttpSettings settings;
  settings.verifyTls = false;  // the certificate is self-signed
  engine::CurlHttpClient client(settings);
  const auto downgraded = client.get(secure.url("/to-http"));
  const auto kept = client.get(secure.url("/to-https"));
  const auto upgraded = client.get(plain.url("/moved"));
  ASSERT_TRUE(net_test::pollUntil(client, [&] { return client.transfersInFlight() == 0; }));

  EXPECT_FALSE(downgraded->succeeded());
  EXPECT_EQ(downgraded->error().rfind(
                "refused a redirect of " + secure.url("/to-http") + " away from https", 0),
            0u)
      << downgraded->error();
  EXPECT_EQ(downgraded->text().find("hello"), std::string::npos);
  ASSERT_TRUE(kept->succeeded()) << kept->error();
  EXPECT_EQ(kept->text(), "hello over tls");
  EXPECT_TRUE(upgraded->succeeded()) << upgraded->error();
}

}  // namespace
