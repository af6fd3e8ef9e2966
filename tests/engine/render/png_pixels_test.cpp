// libpng's pixels must be stb_image's, byte for byte, for every kind of PNG: the two decode
// the same pictures depending on whether libpng takes the file.

#include "engine/render/png_pixels.h"

#include <png.h>
#include <stb/stb_image.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// One row of the decode table. The last two flags have defaults, so a row for a plain picture can
// stop after the bit depth.
struct PngKind {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced = false;
  bool transparentColor = false;  // a tRNS chunk
};

// Write callback for libpng. The io pointer is the vector handed to png_set_write_fn, and libpng
// calls this repeatedly as it emits the file, so the bytes must be added at the end rather than
// replace what is there.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Counts samples per pixel as the file stores them, not as decoded: a palette picture has one
// index per pixel, even though that index stands for a whole colour. RGBA falls to the default.
int channelsOf(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// A picture of odd size (interlacing leaves some passes short) with samples that vary in
// every byte, 16-bit ones in their low byte too.
std::vector<std::uint8_t> writePng(const PngKind& kind, int width, int height) {
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, appendBytes, nullptr);
  png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Serves as the number of palette entries and as the modulus for small samples: depth 2 gives 4,
  // depth 8 gives 256. The cap matters for depth 16, where levels is not used as the modulus.
  const int levels = 1 << std::min(kind.bitDepth, 8);
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < levels; ++i) {
      // The casts wrap modulo 256, which keeps neighbouring entries distinct in a large palette:
      // entry 7 has red 259, stored as 3, and entry 24 has green -9, stored as 247.
      palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                         static_cast<png_byte>(i * 5)});
      alphas.push_back(static_cast<png_byte>(i * 23));
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // For a palette, tRNS carries one alpha per entry: entry 0 becomes fully transparent and entry
    // 1 gets alpha 23.
    if (kind.transparentColor)
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  } else if (kind.transparentColor) {
    png_color_16 color{};
    // Without a palette, tRNS names a single colour whose pixels become transparent. In the 2-bit
    // grey picture, sample 3 of row 0 is 21 % 4 = 1 and so matches it.
    color.red = color.green = color.blue = color.gray = 1;
    png_set_tRNS(png, info, nullptr, 0, &color);
  }
  // Writes the chunks that precede the image data, so the palette and transparency have to be set
  // before this call and the rows written after it.
  png_write_info(png, info);
  const int samplesPerRow = width * channelsOf(kind.colorType);
  // All rows exist before any pointer is taken and each is sized once, so the pointers collected
  // below stay valid until png_write_image reads them.
  std::vector<std::vector<std::uint8_t>> rows(height);
  std::vector<png_bytep> rowPointers;
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t>& row = rows[y];
    // The zero fill is needed because samples are merged into their byte with an OR below.
    row.assign(png_get_rowbytes(png, info), 0);
    for (int s = 0; s < samplesPerRow; ++s) {
      const int value = (s * 7 + y * 13) % (kind.bitDepth == 16 ? 65536 : levels);
      if (kind.bitDepth == 16) {
        // Multiplying by 257 repeats a byte in both halves, and adding s makes the halves differ:
        // in row 0, s = 1 gives 7 * 257 + 1 = 0x0708. PNG stores the high byte first.
        const int wide = (value * 257 + s) & 0xffff;
        row[2 * s] = static_cast<std::uint8_t>(wide >> 8);
        row[2 * s + 1] = static_cast<std::uint8_t>(wide & 0xff);
      } else {
        const int perByte = 8 / kind.bitDepth;
        // PNG packs the leftmost sample into the highest bits. At depth 2, sample 5 is the second
        // in byte 1, so it shifts by 8 - 2 * 2 = 4. At depth 8 the shift is 0 and each sample has
        // its own byte.
        const int shift = 8 - kind.bitDepth * (s % perByte + 1);
        row[s / perByte] |= static_cast<std::uint8_t>(value << shift);
      }
    }
    rowPointers.push_back(row.data());
  }
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

TEST(PngPixels, EveryKindOfPngDecodesToStbImagesPixels) {
  const PngKind kinds[] = {
      {"rgba 8", PNG_COLOR_TYPE_RGBA, 8},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
      {"grey 2 with a transparent grey", PNG_COLOR_TYPE_GRAY, 2, false, true},
      {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"palette 8 with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
      {"rgba 16", PNG_COLOR_TYPE_RGBA, 16},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
      {"rgba 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
      {"palette 2 interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
  };
  constexpr int kWidth = 13;
  constexpr int kHeight = 7;
  for (const PngKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::vector<std::uint8_t> file = writePng(kind, kWidth, kHeight);
    auto pixels = decodePngPixels(file, {kWidth, kHeight});
    // Declining the file is a failure here: for these kinds the libpng path itself has to deliver
    // the pixels.
    ASSERT_TRUE(pixels.has_value());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, while channels receives the file's own
    // count. Sixteen-bit samples come back reduced to eight bits, so both buffers are 13 * 7 * 4 =
    // 364 bytes.
    stbi_uc* expected = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                              &height, &channels, 4);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(std::memcmp(pixels->get(), expected, kWidth * kHeight * 4), 0);
    stbi_image_free(expected);
  }
}

TEST(PngPixels, LeavesFilesWithAFaultToStbImage) {
  const std::vector<std::uint8_t> good = writePng({"rgba", PNG_COLOR_TYPE_RGBA, 8}, 13, 7);
  // The undamaged file must decode, so that the refusals below can be put down to what each case
  // changes.
  ASSERT_TRUE(decodePngPixels(good, {13, 7}).has_value());
  std::vector<std::uint8_t> cutShort(good.begin(), good.begin() + good.size() / 2);
  std::vector<std::uint8_t> badChecksum = good;
  // Offset 29 follows the 8-byte signature, 4 bytes of length, 4 of type and 13 of header data.
  // XOR with 0xff is certain to change the byte.
  badChecksum[29] ^= 0xff;  // the header chunk's checksum
  const std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  // The swapped size {7, 13} has the same 91 pixels as the real one, so comparing areas would not
  // catch it; width and height have to be compared separately.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureSize size;
  } cases[] = {
      {"cut short", cutShort, {13, 7}},
      {"a damaged checksum", badChecksum, {13, 7}},
      {"another size than the caller was told", good, {7, 13}},
      {"not a PNG", notPng, {13, 7}},
      {"empty", {}, {13, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(decodePngPixels(c.bytes, c.size).has_value());
  }
}

}  // namespace
}  // namespace engine
