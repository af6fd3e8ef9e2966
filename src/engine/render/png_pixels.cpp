#include "engine/render/png_pixels.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kChannels = 4;

struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->bytes.size() - reader->at) png_error(png, "cut short");
  std::memcpy(out, reader->bytes.data() + reader->at, length);
  reader->at += length;
}

// Faults go back to the caller, which asks stb_image; nothing is printed.
[[noreturn]] void fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Reads into `pixels` (width x height x 4); false on any fault. Holds nothing that needs a
// destructor, as libpng leaves it by longjmp.
bool readInto(png_structp png, png_infop info, Reader& reader, PictureSize size,
              std::uint8_t* pixels, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader, readBytes);
  // Checksumming the inflated image costs a fifth of its decoding; stb_image does not check it
  // either, and the chunks' own checksums are still checked.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(size.width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(size.height))
    return false;
  // Everything to 8-bit RGBA: palettes and low bit depths expanded, transparency as alpha,
  // grey copied to all three colours, opaque alpha added where the file has none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(size.width) * kChannels) return false;
  for (int32_t y = 0; y < size.height; ++y)
    rows[y] = pixels + static_cast<std::size_t>(y) * size.width * kChannels;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedPixels> decodePngPixels(std::span<const std::uint8_t> bytes,
                                             PictureSize size) {
  constexpr std::size_t kSignature = 8;
  if (bytes.size() < kSignature || png_sig_cmp(bytes.data(), 0, kSignature) != 0) return {};
  if (size.width <= 0 || size.height <= 0) return {};
  // Freed by DecodedPixelsFree, as stb_image's pixels are.
  DecodedPixels pixels(static_cast<std::uint8_t*>(
      std::malloc(static_cast<std::size_t>(size.width) * size.height * kChannels)));
  if (!pixels) return {};
  std::vector<png_bytep> rows(static_cast<std::size_t>(size.height));
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  Reader reader{bytes};
  const bool read = info != nullptr && readInto(png, info, reader, size, pixels.get(), rows.data());
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!read) return {};
  return pixels;
}

}  // namespace engine
