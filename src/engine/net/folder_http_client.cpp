/*
 * Answers GETs with files from a local folder. get() rejects malformed addresses and queues the
 * rest as weak pointers; poll() hands each one still wanted to serve(), which completes it in that
 * same call. serve() decodes the path, builds a file name under the host's folder, resolves links,
 * checks that the result is still inside, and only then looks at the file.
 */
#include "engine/net/folder_http_client.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/net/web_url.h"

namespace engine {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; nothing when an escape is malformed or yields a control character,
// which no file name of a served folder holds.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must be present: "%4" ends too early and is refused, while "%41" gives 4 * 16
      // + 1 = 65, an 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Compared as unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    decoded += c;
  }
  return decoded;
}

// Compares whole path components, not characters: /srv/web2 is not inside /srv/web, though the
// text begins alike.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

}  // namespace

FolderHttpClient::FolderHttpClient(std::filesystem::path folder, const HttpSettings& settings)
    : folder_(std::move(folder)), settings_(settings) {}

std::shared_ptr<WebRequest> FolderHttpClient::get(std::string url) {
  if (auto parsed = parseWebUrl(url); !parsed) {
    return failedRequest(std::move(url), parsed.error().message);
  }
  auto request = std::make_shared<WebRequest>(std::move(url));
  waiting_.push_back(request);
  return request;
}

void FolderHttpClient::poll() {
  if (waiting_.empty()) return;
  // serve() never calls get(), so the list stays as it is while it is walked.
  for (const auto& waiting : waiting_) {
    if (const auto request = waiting.lock(); request && !request->isDone()) serve(*request);
  }
  waiting_.clear();
}

void FolderHttpClient::serve(WebRequest& request) const {
  const std::string& url = request.url();
  // Used without a check because get() queues only addresses that parseWebUrl accepted.
  const auto parsed = parseWebUrl(url);
  const auto path = percentDecoded(parsed.value().path);
  const std::string& host = parsed.value().host;
  if (!path || host == "." || host == "..") {
    request.fail("refused " + url + ": it names no file inside the folder");
    return;
  }

  std::error_code error;
  const auto root = std::filesystem::weakly_canonical(folder_, error);
  auto file = root / host;
  bool climbs = false;
  const std::string_view segments = *path;
  // Splitting follows decoding, so an escaped slash separates too and "%2e%2e%2f" is seen as "..".
  // For "/a/b.txt" the names are "", "a" and "b.txt"; then start is 9, past the size of 8, and the
  // loop ends.
  for (size_t start = 0; start <= segments.size();) {
    const size_t slash = std::min(segments.find('/', start), segments.size());
    const std::string_view name = segments.substr(start, slash - start);
    start = slash + 1;
    if (name.empty() || name == ".") continue;
    // Any ".." refuses the request, even one that would stay inside, as in "/a/../b".
    climbs = climbs || name == "..";
    file /= name;
  }
  // Symbolic links are followed first: a link may point anywhere, its target must be inside.
  const auto resolved = std::filesystem::weakly_canonical(file, error);
  if (climbs || error || !isInside(root, resolved)) {
    request.fail("refused " + url + ": its path leaves the folder " + folder_.string());
    return;
  }
  if (!std::filesystem::is_regular_file(resolved, error)) {
    // Must precede fail(), since a request that is done no longer takes a status. A directory ends
    // here too.
    request.beginResponse(404, 0);
    request.fail("HTTP 404 for " + url + ": no file " + resolved.string());
    return;
  }

  const std::uint64_t size = std::filesystem::file_size(resolved, error);
  if (error) {
    request.fail("cannot read " + resolved.string() + " for " + url + ": " + error.message());
    return;
  }
  // The smaller limit wins, and it is checked before the body is allocated.
  if (const std::uint64_t limit = std::min(settings_.maxBodyBytes, request.bodyLimit());
      size > limit) {
    request.fail("body larger than the limit of " + std::to_string(limit) + " bytes for " + url);
    return;
  }
  std::vector<std::uint8_t> body(size);
  std::ifstream in(resolved, std::ios::binary);
  in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(size));
  // A file that cannot be opened or has shrunk since file_size() fails here; an empty one passes
  // with zero bytes.
  if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
    request.fail("cannot read " + resolved.string() + " for " + url);
    return;
  }
  // The status is set only after a full read, and before append(), because beginResponse() clears
  // the body.
  request.beginResponse(200, size);
  request.append(body);
  request.succeed();
}

}  // namespace engine
