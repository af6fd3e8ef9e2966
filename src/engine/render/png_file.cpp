/*
 * Turns a screenshot into PNG bytes and writes them to a file. writePngFile has encodePng build
 * the whole PNG in memory and opens the file only after that succeeds, so a picture that cannot be
 * encoded leaves the existing file untouched.
 */
#include "engine/render/png_file.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

Result<std::string> encodePng(const Screenshot& shot) {
  // A 2 x 3 picture needs 2 * 3 * 4 = 24 bytes. A negative side counts as 0, since the cast alone
  // would turn it into a huge number.
  const auto expected = static_cast<std::size_t>(shot.width > 0 ? shot.width : 0) *
                        static_cast<std::size_t>(shot.height > 0 ? shot.height : 0) * 4;
  if (expected == 0 || shot.rgba.size() != expected) {
    return Error{"the picture holds " + std::to_string(shot.rgba.size()) + " bytes for " +
                 std::to_string(shot.width) + " x " + std::to_string(shot.height) + " pixels"};
  }
  std::string bytes;
  if (stbi_write_png_to_func(appendBytes, &bytes, shot.width, shot.height, 4, shot.rgba.data(),
                             shot.width * 4) == 0) {
    return Error{"the picture cannot be encoded as PNG"};
  }
  return bytes;
}

Status writePngFile(const std::filesystem::path& file, const Screenshot& shot) {
  auto bytes = encodePng(shot);
  if (!bytes) return Error{file.string() + ": " + bytes.error().message};
  // Cleared so that an older failure is not reported as the reason.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.value().data(), static_cast<std::streamsize>(bytes.value().size()));
  // The stream buffers, so a full disk may show only here.
  if (out) out.flush();
  if (!out) {
    const int error = errno;
    return Error{file.string() + ": cannot be written (" +
                 (error != 0 ? std::strerror(error) : "the write failed") + ")"};
  }
  return Status::Ok();
}

}  // namespace engine
