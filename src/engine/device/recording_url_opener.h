#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/device/url_opener.h"

namespace engine {

// For headless runs and tests: keeps the addresses it was asked to open, in order, and
// refuses the same ones a desktop would.
class RecordingUrlOpener final : public UrlOpener {
 public:
  Status open(std::string_view url) override {
    Status checked = checkBrowserUrl(url);
    if (checked) opened_.emplace_back(url);
    return checked;
  }

  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
