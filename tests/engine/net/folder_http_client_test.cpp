/*
 * Answers requests from files on disk and checks which file an address leads to and which
 * addresses are turned down. The host names a folder below the served one and the path a file
 * within it. get() only queues a request and poll() answers it, so each test queues first, polls
 * once and then reads the results. The fixture builds a real folder tree with links, because links
 * can lead out of it as well as "..".
 */
#include "engine/net/folder_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/temp_story.h"

namespace {

using engine::FolderHttpClient;

// FOLDER/served is what the client serves; FOLDER/secret.txt lies outside it.
class FolderHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.write("served/example.org/books/cat.txt", "meow");
    temp.write("secret.txt", "do not serve");
    // The link comes first, its target second. Two links lead out, one to a file and one to a
    // folder, and the third stays inside.
    temp.link("served/example.org/link-out", temp.path() / "secret.txt");
    temp.link("served/example.org/dir-out", temp.path());
    temp.link("served/example.org/link-in", temp.path() / "served/example.org/books/cat.txt");
  }

  story_test::TempDir temp{"folder-http"};
  // Built from `temp`, which must be declared before it.
  std::filesystem::path served = temp.path() / "served";
};

TEST_F(FolderHttpClientTest, ServesTheFileOnTheFirstPollAfterGet) {
  FolderHttpClient client(served);
  // Leads to served/example.org/books/cat.txt: the case of the host, the port, the query and the
  // fragment play no part.
  const auto request = client.get("https://Example.org:8443/books/cat.txt?size=big#top");
  EXPECT_FALSE(request->isDone());

  client.poll();
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "meow");
  EXPECT_EQ(request->bytesExpected(), 4u);
  EXPECT_EQ(client.requestsWaiting(), 0u);
}

// Tells three outcomes apart: a file that is served, a 404 for an address that stays inside but
// finds no file, and status 0 for one refused outright.
TEST_F(FolderHttpClientTest, ServesNothingOutsideTheFolder) {
  struct Case {
    std::string url;
    int status;
    std::string error;  // part of the expected error
  };
  // The limit is the host's own folder: /../secret.txt would be served/secret.txt, still below the
  // served folder, yet it counts as leaving. Escapes are decoded before the check, so %2e%2e and
  // ..%2f act like "..". A host of "..", a zero byte and a broken escape name no file at all.
  const std::vector<Case> cases = {
      {"http://example.org/link-in", 200, ""},
      {"http://example.org/books/dog.txt", 404, "HTTP 404 for "},
      {"http://example.org/books", 404, "HTTP 404 for "},
      {"http://example.org//secret.txt", 404, "HTTP 404 for "},
      {"http://other.org/books/cat.txt", 404, "HTTP 404 for "},
      {"http://example.org/../secret.txt", 0, "leaves the folder"},
      {"http://example.org/books/../../secret.txt", 0, "leaves the folder"},
      {"http://example.org/%2e%2e/%2E%2E/secret.txt", 0, "leaves the folder"},
      {"http://example.org/..%2f..%2fsecret.txt", 0, "leaves the folder"},
      {"http://example.org/link-out", 0, "leaves the folder"},
      {"http://example.org/dir-out/secret.txt", 0, "leaves the folder"},
      {"http://../secret.txt", 0, "names no file"},
      {"http://example.org/books/cat.txt%00.png", 0, "names no file"},
      {"http://example.org/books/%zz", 0, "names no file"},
      {"http://example.org/books/cat.txt%", 0, "names no file"},
  };
  FolderHttpClient client(served);
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(client.get(c.url));
  // One poll answers the whole batch.
  client.poll();

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    const auto& request = *requests[i];
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.status(), cases[i].status);
    // An empty error marks the case that succeeds; searching for it would match any text.
    if (cases[i].error.empty()) {
      EXPECT_TRUE(request.succeeded()) << request.error();
      EXPECT_EQ(request.text(), "meow");
    } else {
      EXPECT_NE(request.error().find(cases[i].error), std::string::npos) << request.error();
      EXPECT_TRUE(request.bytes().empty());
    }
  }
}

TEST_F(FolderHttpClientTest, FailsAFileOverTheBodyLimit) {
  engine::HttpSettings settings;
  // One byte less than the 4 of "meow".
  settings.maxBodyBytes = 3;
  FolderHttpClient client(served, settings);
  const auto request = client.get("http://example.org/books/cat.txt");
  client.poll();
  EXPECT_EQ(request->error(),
            "body larger than the limit of 3 bytes for http://example.org/books/cat.txt");
  // Nothing is handed over in part, not even the 3 bytes that would fit.
  EXPECT_TRUE(request->bytes().empty());
}

// Both requests are still queued when they are given up, so the poll must clear them from the
// queue without serving them.
TEST_F(FolderHttpClientTest, SkipsRequestsCancelledOrDroppedBeforeThePoll) {
  FolderHttpClient client(served);
  const auto cancelled = client.get("http://example.org/books/cat.txt");
  client.get("http://example.org/books/cat.txt");  // dropped at once
  cancelled->cancel();
  client.poll();
  EXPECT_EQ(cancelled->error(), "cancelled");
  EXPECT_TRUE(cancelled->bytes().empty());
  EXPECT_EQ(client.requestsWaiting(), 0u);
}

}  // namespace
