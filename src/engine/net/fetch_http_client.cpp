/*
 * Runs GETs through the browser's fetch, with a JavaScript side that buffers and a C++ side that
 * collects. get() checks the address and starts a fetch under a fresh id; the page then fills that
 * id's entry in Module.lorekitFetches on its own. poll() moves the status, the chunks and finally
 * the outcome from the entry into the WebRequest. The entry is removed either by
 * lorekit_fetch_finish or by lorekit_fetch_abort. Built without Emscripten, get() only returns
 * failed requests.
 */
#include "engine/net/fetch_http_client.h"

#include <algorithm>
#include <utility>

#include "engine/net/web_url.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// The page's side of one fetch: its state lives in Module.lorekitFetches under `id` until
// it is taken or aborted. Chunks wait there until poll() takes them.
// clang-format off
EM_JS(void, lorekit_fetch_start, (int id, const char* urlText, double maxBytes, double timeoutMs), {
  const url = UTF8ToString(urlText);
  const fetches = Module.lorekitFetches = Module.lorekitFetches || new Map();
  const controller = new AbortController();
  const transfer = { controller, status: 0, expected: 0, chunks: [], done: false, error: "" };
  fetches.set(id, transfer);
  const fail = (error) => {
    if (transfer.done) return;
    transfer.done = true;
    transfer.error = error;
    controller.abort();
  };
  const timer = setTimeout(() => fail("timed out after " + timeoutMs + " ms for " + url), timeoutMs);
  const tooLarge = "body larger than the limit of " + maxBytes + " bytes for " + url;
  const receive = async () => {
    const response = await fetch(url, { signal: controller.signal, redirect: "follow",
                                        credentials: "omit", cache: "no-cache" });
    transfer.status = response.status;
    const length = Number(response.headers.get("Content-Length") || 0);
    transfer.expected = length > 0 ? length : 0;
    if (length > maxBytes) return fail(tooLarge);
    const reader = response.body.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      received += value.length;
      // Counted while reading because Content-Length may be absent. With a limit of 10, chunks of
      // 6 and 5 bytes fail at 11, and the second is not queued.
      if (received > maxBytes) return fail(tooLarge);
      transfer.chunks.push(value);
    }
    if (response.status < 200 || response.status > 299) {
      // Judged only after the body was read, so the chunks of an error page reach the request
      // before its HTTP error does.
      return fail("HTTP " + response.status + " for " + url);
    }
    transfer.done = true;
  };
  // The browser tells a page nothing more about a failed connection (refused, unknown host,
  // TLS, CORS): its message is all there is.
  receive().catch((error) => {
    const name = error && error.name;
    fail(name === "AbortError" ? "cancelled"
                               : "could not connect for " + url + ": " + (error && error.message || error));
  }).finally(() => clearTimeout(timer));
});
// clang-format on

// The next chunk's size, 0 when none waits.
EM_JS(int, lorekit_fetch_chunk_size, (int id), {
  const transfer = Module.lorekitFetches.get(id);
  return transfer && transfer.chunks.length ? transfer.chunks[0].length : 0;
});

// Needs a nonzero lorekit_fetch_chunk_size just before it: `out` must hold that many bytes, and an
// empty queue has no chunk to copy.
EM_JS(void, lorekit_fetch_take_chunk, (int id, unsigned char* out), {
  const chunk = Module.lorekitFetches.get(id).chunks.shift();
  HEAPU8.set(chunk, out);
});

// The response's status and length so far; 1 when the fetch has ended (after its chunks).
EM_JS(int, lorekit_fetch_state, (int id, int* status, double* expected), {
  const transfer = Module.lorekitFetches.get(id);
  HEAP32[status >> 2] = transfer.status;
  HEAPF64[expected >> 3] = transfer.expected;
  return transfer.done ? 1 : 0;
});

// The bytes of an ended fetch's error, 0 when it succeeded.
EM_JS(int, lorekit_fetch_error_size, (int id),
      { return lengthBytesUTF8(Module.lorekitFetches.get(id).error); });

// Writes the error (with its terminating zero) and lets go of the fetch.
EM_JS(void, lorekit_fetch_finish, (int id, char* out, int capacity), {
  const transfer = Module.lorekitFetches.get(id);
  Module.lorekitFetches.delete(id);
  stringToUTF8(transfer.error, out, capacity);
});

// Sets done before aborting, so the AbortError raised in receive() finds fail() closed. An id no
// longer in the map is ignored.
EM_JS(void, lorekit_fetch_abort, (int id), {
  const fetches = Module.lorekitFetches;
  const transfer = fetches && fetches.get(id);
  if (!transfer) return;
  transfer.done = true;
  transfer.controller.abort();
  fetches.delete(id);
});

bool isLoopbackHost(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

}  // namespace

FetchHttpClient::FetchHttpClient(const HttpSettings& settings) : settings_(settings) {}

FetchHttpClient::~FetchHttpClient() {
  for (const Transfer& transfer : transfers_) {
    // Cancelled here because no later poll() could end it; a request already done keeps its
    // outcome.
    if (auto request = transfer.request.lock()) request->cancel();
    lorekit_fetch_abort(transfer.id);
  }
}

std::shared_ptr<WebRequest> FetchHttpClient::get(std::string url) {
  auto parsed = parseWebUrl(url);
  if (!parsed) return failedRequest(std::move(url), parsed.error().message);
  if (settings_.loopbackOnly && !isLoopbackHost(parsed.value().host))
    return failedRequest(url, "refused to connect to " + parsed.value().host + " for " + url +
                                  ": only this machine may be reached");
  auto request = std::make_shared<WebRequest>(url);
  // The request is held weakly, so that the caller dropping its last shared_ptr shows up in poll()
  // as an expired pointer.
  const Transfer transfer{nextId_++, request};
  lorekit_fetch_start(transfer.id, url.c_str(), static_cast<double>(settings_.maxBodyBytes),
                      static_cast<double>(settings_.timeout.count()));
  transfers_.push_back(transfer);
  return request;
}

bool FetchHttpClient::advance(const Transfer& transfer, WebRequest& request) {
  int status = 0;
  double expected = 0;
  const bool ended = lorekit_fetch_state(transfer.id, &status, &expected) != 0;
  // beginResponse() empties the body, so it must not run again once chunks were appended.
  // Comparing with the status already stored keeps later polls from discarding them.
  if (status != 0 && request.status() != status)
    request.beginResponse(status, static_cast<std::uint64_t>(expected));
  // Drained even when the fetch has ended, since lorekit_fetch_finish drops the entry with
  // whatever is still queued.
  while (const int size = lorekit_fetch_chunk_size(transfer.id)) {
    if (chunk_.size() < static_cast<std::size_t>(size)) chunk_.resize(size);
    lorekit_fetch_take_chunk(transfer.id, chunk_.data());
    request.append({chunk_.data(), static_cast<std::size_t>(size)});
  }
  if (!ended) return false;
  std::string error(static_cast<std::size_t>(lorekit_fetch_error_size(transfer.id)), '\0');
  // The extra byte is for the terminating zero, which lands on the string's own: "cancelled" has 9
  // bytes and gets a capacity of 10.
  lorekit_fetch_finish(transfer.id, error.data(), static_cast<int>(error.size()) + 1);
  // When append() has already failed the request over its own body limit, neither branch changes
  // that: succeed() leaves the error in place and fail() returns early.
  if (error.empty()) {
    request.succeed();
  } else {
    request.fail(std::move(error));
  }
  return true;
}

void FetchHttpClient::poll() {
  if (transfers_.empty()) return;
  std::erase_if(transfers_, [this](const Transfer& transfer) {
    const auto request = transfer.request.lock();
    // Besides cancel(), a request's own body limit can end it early. The page knows only the
    // client's limit, so the fetch must be stopped from here.
    if (!request || request->isDone()) {
      lorekit_fetch_abort(transfer.id);
      return true;
    }
    // True means lorekit_fetch_finish has already removed the page's entry, so no abort is needed.
    return advance(transfer, *request);
  });
}

#else

FetchHttpClient::FetchHttpClient(const HttpSettings& settings) : settings_(settings) {}

FetchHttpClient::~FetchHttpClient() = default;

std::shared_ptr<WebRequest> FetchHttpClient::get(std::string url) {
  return failedRequest(std::move(url), "downloads over fetch need a browser");
}

void FetchHttpClient::poll() {}

#endif

}  // namespace engine
