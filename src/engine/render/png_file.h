#pragma once

#include <filesystem>
#include <string>

#include "engine/base/result.h"
#include "engine/platform/display.h"

namespace engine {

// The screenshot as PNG bytes (8-bit RGBA); an error when its size and pixels disagree.
Result<std::string> encodePng(const Screenshot& shot);

// Writes the screenshot to `file` as a PNG, replacing what was there. The error names the file
// and says why it could not be written.
Status writePngFile(const std::filesystem::path& file, const Screenshot& shot);

}  // namespace engine
