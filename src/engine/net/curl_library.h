#pragma once

// libcurl, loaded by the first download rather than with the program: it brings some thirty
// libraries (TLS, LDAP, Kerberos, SSH...) whose loading and start-up would cost every run.
// The functions the HTTP client uses are taken from it once and checked.

#include <curl/curl.h>

#include <string>

#include "engine/base/result.h"

namespace engine {

inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// One field per function, named without its "curl_" prefix (curl.easy_init()).
// clang-format off
#define LOREKIT_CURL_FUNCTIONS(X) \
  X(global_init) X(multi_init) X(multi_cleanup) X(multi_add_handle) \
  X(multi_remove_handle) X(multi_poll) X(multi_perform) X(multi_info_read) \
  X(multi_strerror) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) \
  X(easy_strerror)
// clang-format on

struct CurlLibrary {
#define LOREKIT_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
  LOREKIT_CURL_FUNCTIONS(LOREKIT_CURL_FIELD)
#undef LOREKIT_CURL_FIELD
};

// Opens `fileName`, takes every function and starts libcurl (curl_global_init). The error
// says that downloads need the library, and why it cannot serve:
//   "downloads need libcurl.so.4: libcurl.so.4: cannot open shared object file: ..."
Result<CurlLibrary> loadCurlLibrary(const std::string& fileName = kCurlLibraryFile);

// The process's libcurl, loaded by the first call; later calls give the same library, or the
// same error.
const Result<CurlLibrary>& curlLibrary();

}  // namespace engine
