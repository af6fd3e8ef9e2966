#pragma once

// Opens addresses in a new tab of the browser the player runs in (the web build).
// [x] the same address check as every opener; the tab gets no handle back to the player

#include <string_view>

#include "engine/device/url_opener.h"

namespace engine {

class BrowserTabUrlOpener final : public UrlOpener {
 public:
  // Fails when the address is refused. A tab the browser's popup blocker stops is not seen:
  // "noopener" gives the page no answer either way.
  Status open(std::string_view url) override;
};

}  // namespace engine
