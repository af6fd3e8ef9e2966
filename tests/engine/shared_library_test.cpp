/*
 * Checks the error text produced when a shared library or one of its functions cannot be found.
 * The first test runs the generic opener and the two specific loaders against one absent file
 * name; the second opens the real curl library and looks up one symbol that exists and one that
 * does not.
 */
#include "engine/base/shared_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/bundles/archive_library.h"
#include "engine/net/curl_library.h"

namespace {

constexpr const char* kMissing = "libno-such-library.so.1";

// A library that cannot be loaded is an error that says what needs it and why, for the
// helper and for each library loaded on first use.
TEST(SharedLibrary, AMissingLibraryIsAnErrorSayingWhatNeedsIt) {
  struct Case {
    const char* name;
    // Held as a callable so the load runs inside the loop, under the trace that names the case.
    std::function<std::string()> error;
    const char* expectedStart;
  };
  const Case cases[] = {
      {"helper", [] { return engine::openSharedLibrary("widgets", kMissing).error().message; },
       "widgets need libno-such-library.so.1: libno-such-library.so.1: cannot open"},
      {"libcurl", [] { return engine::loadCurlLibrary(kMissing).error().message; },
       "downloads need libno-such-library.so.1: libno-such-library.so.1: cannot open"},
      {"libarchive", [] { return engine::loadArchiveLibrary(kMissing).error().message; },
       "content bundles need libno-such-library.so.1: libno-such-library.so.1: cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = c.error();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the system loader's wording after it may vary.
    EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << error;
  }
}

TEST(SharedLibrary, AMissingFunctionIsAnErrorNamingIt) {
  auto library = engine::openSharedLibrary("downloads", engine::kCurlLibraryFile);
  ASSERT_TRUE(library) << library.error().message;
  // A lookup that succeeds first shows that the later failure comes from the name, not from the
  // library handle.
  EXPECT_TRUE(engine::librarySymbol("downloads", library.value(), "curl_easy_init"));
  auto missing = engine::librarySymbol("downloads", library.value(), "curl_no_such_function");
  ASSERT_FALSE(missing);
  EXPECT_EQ(
      missing.error().message.rfind("downloads need libcurl.so.4 with curl_no_such_function: ", 0),
      0u)
      << missing.error().message;
}

}  // namespace
