#pragma once

#include <string>

namespace engine {

// Settings of the running application that come from the platform or the command line.
struct ApplicationSettings {
  // Language asked for on the command line ("fr", "french"); empty: the system locale.
  std::string languageOverride;
};

ApplicationSettings& applicationSettings();

}  // namespace engine
