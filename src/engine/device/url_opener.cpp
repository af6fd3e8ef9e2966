/*
 * Decides whether an address may be passed to a browser, and words the refusal if not. The checks
 * run from cheap to thorough, ending with the URL parser, whose parsed result is dropped since
 * only success matters here.
 */
#include "engine/device/url_opener.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/net/web_url.h"

namespace engine {
namespace {

// Takes an unsigned char so that bytes from 0x80 up compare as large values, not negative ones.
bool isPrintableAscii(unsigned char c) {
  return c > 0x20 && c < 0x7f;
}

// The address as a log line can show it, whatever bytes it holds.
std::string printable(std::string_view url) {
  std::string shown;
  for (const unsigned char c : url) {
    if (isPrintableAscii(c) || c == ' ') {
      shown += static_cast<char>(c);
    } else {
      char escape[5];
      // Four characters and the terminator fill the buffer exactly; a line break shows as \x0a and
      // cannot split the log line.
      std::snprintf(escape, sizeof(escape), "\\x%02x", c);
      shown += escape;
    }
  }
  return shown;
}

}  // namespace

Status checkBrowserUrl(std::string_view url) {
  if (url.empty()) return Error{"refused to open an empty address"};
  // front() needs a non-empty address, which the check above guarantees.
  if (url.front() == '-') {
    return Error{"refused to open \"" + printable(url) + "\": it would read as an option"};
  }
  if (!std::all_of(url.begin(), url.end(), [](unsigned char c) { return isPrintableAscii(c); })) {
    return Error{"refused to open \"" + printable(url) +
                 "\": spaces, control characters and non-ASCII bytes must be percent-encoded"};
  }
  if (auto parsed = parseWebUrl(url); !parsed)
    return Error{"cannot open " + parsed.error().message};
  return Status::Ok();
}

}  // namespace engine
