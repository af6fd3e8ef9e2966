/*
 * Runs the curl-based client against a small HTTP server on the loopback address and checks
 * progress, redirects, limits, time-outs, refusals and cancelling. A test calls get(), polls the
 * client until a condition on the request or on transfersInFlight() holds, then reads the outcome
 * from the request. The server's /drip and /stall hold their answers back until release(), which
 * lets a test look at a transfer midway. The server belongs to the fixture, so it outlives the
 * clients made inside the tests.
 */
#include "engine/net/curl_http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/loopback_server.h"
#include "engine/net/poll_until.h"

namespace {

using engine::CurlHttpClient;
using engine::WebRequest;
using net_test::LoopbackServer;
using net_test::pollUntil;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running against a server that did not start.
  void SetUp() override { ASSERT_TRUE(server.isRunning()); }

  LoopbackServer server;
};

TEST_F(CurlHttpClientTest, ReportsProgressWhileTheBodyArrives) {
  CurlHttpClient client;
  const auto request = client.get(server.url("/drip"));
  // /drip sends 4096 bytes of 'a' and then waits, so the count rests at exactly kHalf. With 8192
  // bytes announced, progress is 4096 / 8192 = 0.5.
  ASSERT_TRUE(pollUntil(client, [&] { return request->bytesReceived() >= LoopbackServer::kHalf; }))
      << request->error();

  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->bytesReceived(), LoopbackServer::kHalf);
  EXPECT_EQ(request->bytesExpected(), 2 * LoopbackServer::kHalf);
  EXPECT_FLOAT_EQ(request->progress(), 0.5f);

  server.release();
  ASSERT_TRUE(pollUntil(client, [&] { return request->isDone(); }));
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(),
            std::string(LoopbackServer::kHalf, 'a') + std::string(LoopbackServer::kHalf, 'z'));
  EXPECT_EQ(request->bytes().size(), 2 * LoopbackServer::kHalf);
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  EXPECT_EQ(client.transfersInFlight(), 0u);
}

TEST_F(CurlHttpClientTest, FollowsARedirectToHttp) {
  CurlHttpClient client;
  const auto request = client.get(server.url("/moved"));
  ASSERT_TRUE(pollUntil(client, [&] { return request->isDone(); }));
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hello, world");
  // The length of "hello, world", the final answer, and not that of the redirect before it.
  EXPECT_EQ(request->bytesExpected(), 12u);
}

TEST_F(CurlHttpClientTest, FailuresSayWhatWentWrong) {
  struct Case {
    std::string path;
    std::string error;  // the start of the expected error, before the address
  };
  const std::vector<Case> cases = {
      {"/missing", "HTTP 404 for "},
      {"/loop", "more than 3 redirects for "},
      {"/to-file", "refused a redirect of "},
      {"/big", "body larger than the limit of 1000 bytes for "},
      {"/big-chunked", "body larger than the limit of 1000 bytes for "},
      {"/stall", "timed out after 300 ms for "},
  };
  engine::HttpSettings settings;
  // Both big bodies have 5000 bytes. /big announces its length, while /big-chunked does not, so
  // there the limit can be noticed only by counting what arrives in chunks of 1000.
  settings.maxBodyBytes = 1000;
  // Far below the 5 seconds that /stall may wait, so the client gives up first.
  settings.timeout = std::chrono::milliseconds(300);
  settings.maxRedirects = 3;
  CurlHttpClient client(settings);
  // Keeps the requests alive: a request dropped while running ends its transfer, as a later test
  // shows.
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(client.get(server.url(c.path)));

  ASSERT_TRUE(pollUntil(client, [&] { return client.transfersInFlight() == 0; }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    const auto& request = *requests[i];
    EXPECT_TRUE(request.isDone());
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.error().substr(0, cases[i].error.size()), cases[i].error) << request.error();
    EXPECT_NE(request.error().find(request.url()), std::string::npos) << request.error();
    EXPECT_FLOAT_EQ(request.progress(), 1.0f);
    EXPECT_LE(request.bytesReceived(), settings.maxBodyBytes);
  }
  EXPECT_EQ(requests[0]->status(), 404);
  // Request 2 is /to-file, which redirects to a local file; "root:" in the text would mean that
  // file had been read.
  EXPECT_EQ(requests[2]->text().find("root:"), std::string_view::npos);
}

// A request's own limit, below the client's, stops the transfer as the body arrives.
TEST_F(CurlHttpClientTest, ARequestsBodyLimitStopsItsTransferAsTheBodyArrives) {
  CurlHttpClient client;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const char* path : {"/big", "/big-chunked"}) {
    requests.push_back(client.get(server.url(path)));
    // Set after get() but before the first poll below.
    requests.back()->limitBody(1000);
  }
  ASSERT_TRUE(pollUntil(client, [&] { return client.transfersInFlight() == 0; }));
  for (const auto& request : requests) {
    EXPECT_EQ(request->error(), "body larger than the limit of 1000 bytes for " + request->url());
    EXPECT_LE(request->bytesReceived(), 1000u);
  }
}

TEST(CurlHttpClient, ReportsAClosedPortAsConnectionRefused) {
  // A socket bound but never listening: its port refuses, and nothing else can take it.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The port is still zero from the initialisation, so the system picks a free one, which
  // getsockname() then reads back.
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  CurlHttpClient client;
  const auto request = client.get(url);
  // Not an ASSERT, which would return early and leave the socket open.
  EXPECT_TRUE(pollUntil(client, [&] { return request->isDone(); }));
  ::close(socket);
  EXPECT_EQ(request->error(), "connection refused for " + url);
  EXPECT_EQ(request->status(), 0);
}

TEST_F(CurlHttpClientTest, CancelStopsTheTransferForGood) {
  CurlHttpClient client;
  const auto request = client.get(server.url("/drip"));
  ASSERT_TRUE(pollUntil(client, [&] { return request->bytesReceived() > 0; }));

  // Takes effect on the request at once, without a poll; the poll afterwards clears the transfer
  // from the client's count.
  request->cancel();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled");
  client.poll();
  EXPECT_EQ(client.transfersInFlight(), 0u);

  const auto received = request->bytesReceived();
  // Lets the server go on to its second half, so a transfer still running would change the byte
  // count in the polls that follow.
  server.release();
  for (int frame = 0; frame < 20; ++frame) client.poll();
  EXPECT_EQ(request->error(), "cancelled");
  EXPECT_EQ(request->bytesReceived(), received);
}

TEST_F(CurlHttpClientTest, DroppingARunningRequestEndsItsTransfer) {
  CurlHttpClient client;
  auto request = client.get(server.url("/drip"));
  ASSERT_TRUE(pollUntil(client, [&] { return request->bytesReceived() > 0; }));
  ASSERT_EQ(client.transfersInFlight(), 1u);

  // Gives up the test's only reference; the next poll must find the transfer ended though the
  // server still holds back half the body.
  request.reset();
  client.poll();
  EXPECT_EQ(client.transfersInFlight(), 0u);

  // The client still works after letting the transfer go.
  const auto next = client.get(server.url("/hello"));
  ASSERT_TRUE(pollUntil(client, [&] { return next->isDone(); }));
  EXPECT_EQ(next->text(), "hello, world");
}

TEST_F(CurlHttpClientTest, RequestsOutlivingTheClientEndCancelled) {
  std::shared_ptr<WebRequest> request;
  {
    CurlHttpClient client;
    request = client.get(server.url("/stall"));
    // Gets the transfer going before the client is destroyed. The destructor must finish the
    // request, as no later poll could.
    client.poll();
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled");
}

}  // namespace
