/*
 * Runs HTTP GET requests side by side on one libcurl multi handle, which advances only while
 * poll() is called. get() checks the URL, starts the library on first use and queues a Transfer;
 * poll() drops transfers no longer wanted, then lets curl call back into receiveHeader and
 * receiveBody, which fill the WebRequest. Finished transfers go through finish(), which settles
 * the request, and release(), which frees the curl handle. In loopback-only mode the host is
 * checked in get(), again before each name lookup and again before each socket is opened, so
 * redirects are covered too.
 */
#include "engine/net/curl_http_client.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/log/log.h"
#include "engine/net/curl_library.h"
#include "engine/net/loopback_address.h"
#include "engine/net/web_url.h"

namespace engine {

// What curl's callbacks work on. curl keeps this object's address as callback data and private
// pointer, and writes into errorText, so it must not move while its handle lives; transfers_
// therefore holds it by unique_ptr. A null `easy` marks a transfer that is already released.
struct CurlHttpClient::Transfer {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  // Weak, so that a caller who lets go of the request ends the download: the callbacks and poll()
  // find it gone and stop.
  std::weak_ptr<WebRequest> request;
  std::uint64_t maxBodyBytes = 0;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string refusedPeer;  // the address a loopback-only transfer would have reached
  std::string refusedHost;  // the name a loopback-only transfer would have looked up
};

namespace {

constexpr const char* kAllowedProtocols = "http,https";
// libcurl also takes proxies from environment variables; without this list a request to this
// machine could be sent to a proxy instead.
constexpr const char* kNeverProxied = "localhost,127.0.0.1,::1";
// Once on https, a redirect stays on it: a downgrade would hand the body to anyone on the way.
constexpr const char* kSecureOnly = "https";

// A URL that does not parse counts as not https.
bool isHttps(const std::string& url) {
  const auto parsed = parseWebUrl(url);
  return parsed && parsed.value().scheme == "https";
}

std::string refusedHost(const std::string& host, const std::string& url) {
  return "refused to look up " + host + " for " + url + ": only this machine may be reached";
}

CURLM* multiOf(void* multi) {
  return static_cast<CURLM*>(multi);
}

std::string bodyTooLarge(const CurlHttpClient::Transfer& transfer, const WebRequest& request) {
  return "body larger than the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes for " +
         request.url();
}

// curl's write and header callbacks: returning less than they were given aborts the
// transfer, which is how a dropped, cancelled or oversized request stops at once.
size_t receiveBody(char* data, size_t one, size_t size, void* user) {
  auto& transfer = *static_cast<CurlHttpClient::Transfer*>(user);
  const auto request = transfer.request.lock();
  if (!request || request->isDone()) return 0;
  const size_t count = one * size;
  // Checked before appending, so the stored body never passes the limit: with a limit of 1000 and
  // 900 bytes received, a chunk of 200 fails the request, while a chunk of 100 just fits.
  if (request->bytesReceived() + count > transfer.maxBodyBytes ||
      request->bytesExpected() > transfer.maxBodyBytes) {
    // Failing the request here keeps this message: finish() leaves a request that is done alone,
    // so curl's own write error does not replace it.
    request->fail(bodyTooLarge(transfer, *request));
    return 0;
  }
  request->append({reinterpret_cast<const std::uint8_t*>(data), count});
  return request->isDone() ? 0 : count;
}

size_t receiveHeader(char* data, size_t one, size_t size, void* user) {
  auto& transfer = *static_cast<CurlHttpClient::Transfer*>(user);
  const auto request = transfer.request.lock();
  if (!request || request->isDone()) return 0;
  const std::string_view line(data, one * size);
  // The blank line closes a response's headers; each redirect brings a response of its own.
  if (line == "\r\n" || line == "\n") {
    long status = 0;
    // curl reports -1 for a length the server did not announce; the request is then given 0.
    curl_off_t length = -1;
    transfer.curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.curl->easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    request->beginResponse(static_cast<int>(status),
                           length > 0 ? static_cast<std::uint64_t>(length) : 0);
    // A length announced over the request's limit stops the transfer before the body.
    if (request->isDone()) return 0;
  }
  return one * size;
}

// Called before each connection is opened (also after a redirect): a loopback-only transfer
// gets no socket for any other address, so not a single packet leaves the machine.
curl_socket_t openLoopbackSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto& transfer = *static_cast<CurlHttpClient::Transfer*>(user);
  if (!isLoopbackAddress(&address->addr)) {
    // curl sees only a failed connection, so the address is kept for describeFailure to name.
    transfer.refusedPeer = describeAddress(&address->addr);
    return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

// Called before every name lookup, redirects' included: a loopback-only transfer looks up no
// name but this machine's, so not even a DNS query leaves it.
int refuseForeignLookup(void*, void*, void* user) {
  auto& transfer = *static_cast<CurlHttpClient::Transfer*>(user);
  char* current = nullptr;
  // The effective URL is the one being fetched now, so after a redirect this checks the new host
  // and not the one get() has checked.
  transfer.curl->easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &current);
  const auto parsed = parseWebUrl(current != nullptr ? current : "");
  if (parsed && isLoopbackHost(parsed.value().host)) return 0;
  // A URL that cannot be parsed is refused as well, and returning 1 makes curl abort the transfer.
  transfer.refusedHost = parsed ? parsed.value().host : std::string("an unknown host");
  return 1;
}

std::string describeFailure(CURLcode code, const CurlHttpClient::Transfer& transfer,
                            const HttpSettings& settings, const std::string& url) {
  // The refusals come before curl's code, which would report them as ordinary lookup or connection
  // failures.
  if (!transfer.refusedHost.empty()) return refusedHost(transfer.refusedHost, url);
  if (!transfer.refusedPeer.empty())
    return "refused to connect to " + transfer.refusedPeer + " for " + url +
           ": only this machine may be reached";
  // The error buffer holds details of this one transfer, but curl may leave it empty; the general
  // text for the code stands in then.
  const std::string detail =
      transfer.errorText[0] != '\0' ? transfer.errorText : transfer.curl->easy_strerror(code);
  switch (code) {
    case CURLE_COULDNT_CONNECT: {
      long osError = 0;
      // curl has one code for all failed connections; the system's error number tells a port
      // nobody listens on from other causes, such as an unreachable network.
      transfer.curl->easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osError);
      if (osError == ECONNREFUSED) return "connection refused for " + url;
      return "could not connect for " + url + ": " + detail;
    }
    case CURLE_OPERATION_TIMEDOUT:
      return "timed out after " + std::to_string(settings.timeout.count()) + " ms for " + url;
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(settings.maxRedirects) + " redirects for " + url;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // The scheme of the starting URL chose the allowed redirect schemes in configure(), so it
      // also chooses the wording here.
      if (isHttps(url)) return "refused a redirect of " + url + " away from https: " + detail;
      return "refused a redirect of " + url + " to a scheme other than http or https: " + detail;
    case CURLE_COULDNT_RESOLVE_HOST:
      return "unknown host for " + url;
    case CURLE_PEER_FAILED_VERIFICATION:
      return "TLS peer not trusted for " + url + ": " + detail;
    default:
      return std::string(transfer.curl->easy_strerror(code)) + " for " + url + ": " + detail;
  }
}

// Every option that keeps a transfer to http and https and within the settings.
bool configure(CURL* easy, CurlHttpClient::Transfer& transfer, const std::string& url,
               const HttpSettings& settings) {
  const long verify = settings.verifyTls ? 1L : 0L;
  // The chain stops at the first option curl rejects and returns false, and get() then fails the
  // request. A libcurl that lacks one of the restrictions therefore runs no transfer at all,
  // instead of one without that restriction. The timeout covers the whole transfer, redirects
  // included, and curl takes 0 as no limit.
  return transfer.curl->easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                                    isHttps(url) ? kSecureOnly : kAllowedProtocols) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_MAXREDIRS,
                                    static_cast<long>(settings.maxRedirects)) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, verify) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, settings.verifyTls ? 2L : 0L) ==
             CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                                    static_cast<long>(settings.timeout.count())) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_NOPROXY, kNeverProxied) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_USERAGENT, "Lorekit") == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, receiveHeader) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
         transfer.curl->easy_setopt(easy, CURLOPT_PRIVATE, &transfer) == CURLE_OK &&
         (!settings.loopbackOnly ||
          (transfer.curl->easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openLoopbackSocket) ==
               CURLE_OK &&
           transfer.curl->easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer) == CURLE_OK &&
           transfer.curl->easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, refuseForeignLookup) ==
               CURLE_OK &&
           transfer.curl->easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, &transfer) == CURLE_OK));
}

}  // namespace

CurlHttpClient::CurlHttpClient(const HttpSettings& settings) : settings_(settings) {}

Status CurlHttpClient::start() {
  // Later calls return at once. After a failure multi_ is still null, so the next get() tries
  // again.
  if (multi_ != nullptr) return {};
  const Result<CurlLibrary>& library = curlLibrary();
  if (!library) return Error{library.error().message};
  curl_ = &library.value();
  multi_ = curl_->multi_init();
  if (multi_ == nullptr) return Error{"libcurl could not start"};
  return {};
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& transfer : transfers_) {
    // Cancelled first, so that whoever still holds the request does not wait for an answer that
    // can no longer come.
    if (auto request = transfer->request.lock()) request->cancel();
    release(*transfer);
  }
  // Last, because libcurl wants the easy handles removed before their multi handle is cleaned up.
  if (multi_ != nullptr) curl_->multi_cleanup(multiOf(multi_));
}

std::shared_ptr<WebRequest> CurlHttpClient::get(std::string url) {
  const auto parsed = parseWebUrl(url);
  if (!parsed) return failedRequest(std::move(url), parsed.error().message);
  if (settings_.loopbackOnly && !isLoopbackHost(parsed.value().host)) {
    // Built before the call: in one argument list, the move of `url` could happen before the
    // message reads it.
    std::string refused = refusedHost(parsed.value().host, url);
    return failedRequest(std::move(url), std::move(refused));
  }
  if (Status started = start(); !started)
    return failedRequest(url, started.message() + ", so no " + url);

  auto request = std::make_shared<WebRequest>(url);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = settings_.maxBodyBytes;
  transfer->curl = curl_;
  transfer->easy = curl_->easy_init();
  if (transfer->easy == nullptr || !configure(transfer->easy, *transfer, url, settings_) ||
      curl_->multi_add_handle(multiOf(multi_), transfer->easy) != CURLM_OK) {
    // The handle was never added to the multi handle on this path, so it is cleaned up directly
    // and not through release().
    if (transfer->easy != nullptr) curl_->easy_cleanup(transfer->easy);
    request->fail("libcurl refused to start " + url);
    return request;
  }
  transfers_.push_back(std::move(transfer));
  return request;
}

void CurlHttpClient::poll() {
  if (transfers_.empty()) return;

  // Abandoned and settled requests go first, so no waiting or network work is spent on them.
  std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& transfer) {
    const auto request = transfer->request.lock();
    if (request && !request->isDone()) return false;
    release(*transfer);
    return true;
  });
  if (transfers_.empty()) return;

  if (settings_.pollWait.count() > 0) {
    // Sleeps until a socket has something to do or the wait is over, whichever comes first; a wait
    // of 0 makes poll() return without blocking here.
    int ready = 0;
    curl_->multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(settings_.pollWait.count()),
                      &ready);
  }
  int running = 0;
  if (const CURLMcode code = curl_->multi_perform(multiOf(multi_), &running); code != CURLM_OK) {
    // Only logged: transfers that did finish are still collected below, and the others stay for
    // the next poll().
    logError(std::string("HTTP: curl_multi_perform failed: ") + curl_->multi_strerror(code));
  }

  int queued = 0;
  while (CURLMsg* message = curl_->multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    // Gives back the Transfer that configure() stored as the handle's private pointer.
    curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Both the handle and the result are read before this call, since removing the handle from the
    // multi handle invalidates the message.
    finish(*transfer, message->data.result);
  }
  // finish() has set `easy` to null in the completed transfers; they are erased only now, after
  // the last message is read.
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& transfer) {
    return transfer->easy == nullptr;
  });
}

void CurlHttpClient::finish(Transfer& transfer, int curlCode) {
  // A request that a callback has already failed, or that was cancelled, keeps that outcome.
  if (const auto request = transfer.request.lock(); request && !request->isDone()) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code != CURLE_OK) {
      request->fail(describeFailure(code, transfer, settings_, request->url()));
    } else if (request->status() < 200 || request->status() > 299) {
      // For curl an answer such as 404 is a completed transfer with CURLE_OK, so the status is
      // judged here; anything outside 200 to 299 fails, including a 3xx that curl did not follow.
      request->fail("HTTP " + std::to_string(request->status()) + " for " + request->url());
    } else {
      request->succeed();
    }
  }
  // After the message is built, because describeFailure still queries the easy handle.
  release(transfer);
}

void CurlHttpClient::release(Transfer& transfer) {
  // Makes a second call harmless, for instance from the destructor.
  if (transfer.easy == nullptr) return;
  // libcurl requires the handle to leave the multi handle before it is cleaned up.
  curl_->multi_remove_handle(multiOf(multi_), transfer.easy);
  curl_->easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
}

}  // namespace engine
