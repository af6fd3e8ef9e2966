/*
 * Opens libcurl at run time, fills a table with its functions and starts it, once per process
 * through curlLibrary().
 */
#include "engine/net/curl_library.h"

#include "engine/base/shared_library.h"

namespace engine {
namespace {

constexpr const char* kPurpose = "downloads";

}  // namespace

Result<CurlLibrary> loadCurlLibrary(const std::string& fileName) {
  Result<SharedLibrary> library = openSharedLibrary(kPurpose, fileName);
  if (!library) return library.error();
  CurlLibrary curl;
  Status bound;
// One bind per listed function: easy_init looks up "curl_easy_init" and stores it in
// curl.easy_init.
#define LOREKIT_CURL_BIND(name) \
  bindLibraryFunction(kPurpose, library.value(), "curl_" #name, curl.name, bound);
  LOREKIT_CURL_FUNCTIONS(LOREKIT_CURL_BIND)
#undef LOREKIT_CURL_BIND
  if (!bound) return Error{bound.message()};
  // Once per library, before its first handle: curl_global_init is not safe to repeat.
  if (const CURLcode code = curl.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    return Error{std::string(kPurpose) + " need " + fileName +
                 ", which could not start: " + curl.easy_strerror(code)};
  return curl;
}

const Result<CurlLibrary>& curlLibrary() {
  // C++ initializes a local static once, even when several threads arrive together.
  static const Result<CurlLibrary> library = loadCurlLibrary();
  return library;
}

}  // namespace engine
