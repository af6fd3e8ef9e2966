/*
 * Pins down which parts parseWebUrl takes from an address and which addresses it turns away, then
 * checks that both HTTP clients refuse foreign schemes too. The first two tests feed tables to the
 * parser alone. The last one calls get() through the shared HttpClient interface and expects a
 * finished, failed request as soon as it returns.
 */
#include "engine/net/web_url.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/curl_http_client.h"
#include "engine/net/folder_http_client.h"

namespace {

TEST(WebUrl, KeepsSchemeHostAndPath) {
  struct Case {
    std::string url, scheme, host, path;
  };
  const std::vector<Case> cases = {
      {"https://User:pw@Example.ORG:8080/a/b%20c?q=1#top", "https", "example.org", "/a/b%20c"},
      {"HTTP://example.org", "http", "example.org", "/"},
      {"http://example.org?q=/x", "http", "example.org", "/"},
      {"http://[::1]:80/x", "http", "[::1]", "/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto parsed = engine::parseWebUrl(c.url);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed.value().scheme, c.scheme);
    EXPECT_EQ(parsed.value().host, c.host);
    EXPECT_EQ(parsed.value().path, c.path);
  }
}

TEST(WebUrl, RefusesAllButHttpAndHttpsWithAHost) {
  struct Case {
    std::string url, reason;
  };
  const std::vector<Case> cases = {
      {"file:///etc/passwd", "scheme \"file\" is not allowed"},
      {"ftp://127.0.0.1/x", "scheme \"ftp\" is not allowed"},
      {"javascript:alert(1)", "scheme \"javascript\" is not allowed"},
      {"http://", "no host"},
      {"http:///path", "no host"},
      {"http:example.org", "no host"},
      {"https://user@:443/", "no host"},
      {"//example.org/x", "no scheme"},
      {"-http://example.org", "no scheme"},
      {"", "no scheme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto parsed = engine::parseWebUrl(c.url);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().message.find(c.reason), std::string::npos) << parsed.error().message;
  }
}

// Without a poll, and before any file or socket is touched.
TEST(WebUrl, BothClientsRefuseOtherSchemesInsideGet) {
  engine::CurlHttpClient curl;
  engine::FolderHttpClient folder("/");
  for (engine::HttpClient* client : std::vector<engine::HttpClient*>{&curl, &folder}) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/"}) {
      SCOPED_TRACE(url);
      const auto request = client->get(url);
      EXPECT_TRUE(request->isDone());
      EXPECT_FALSE(request->succeeded());
      EXPECT_NE(request->error().find(url.substr(0, url.find(':'))), std::string::npos);
      EXPECT_TRUE(request->bytes().empty());
    }
  }
  // A refused request must not stay queued in either client.
  EXPECT_EQ(curl.transfersInFlight(), 0u);
  EXPECT_EQ(folder.requestsWaiting(), 0u);
}

}  // namespace
