#pragma once

#include <string>

namespace engine {

// Settings of the running application that come from the platform or the command line.
struct ApplicationSettings {
  // Language asked for on the command line ("fr", "french"); empty: the system locale.
  std::string languageOverride;
  // Set by story code that ends the app (the back key on the title page); the frame loop
  // stops after the current frame.
  bool quitRequested = false;
};

ApplicationSettings& applicationSettings();

}  // namespace engine
