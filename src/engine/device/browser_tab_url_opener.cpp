/*
 * Copies a checked address into a null-terminated string and hands it to JavaScript's window.open,
 * in Emscripten builds alone; elsewhere the file compiles to nothing.
 */
#ifdef __EMSCRIPTEN__

#include "engine/device/browser_tab_url_opener.h"

#include <emscripten.h>

#include <string>

namespace engine {
namespace {

EM_JS(void, lorekit_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

}  // namespace

Status BrowserTabUrlOpener::open(std::string_view url) {
  if (Status checked = checkBrowserUrl(url); !checked) return checked;
  // UTF8ToString reads up to a null byte, which a string_view need not have, hence the copy.
  const std::string address(url);
  lorekit_open_tab(address.c_str());
  return Status::Ok();
}

}  // namespace engine

#endif
