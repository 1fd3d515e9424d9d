/*
 * Finds the orientation in a block of EXIF bytes and rebuilds a picture so that it stands upright.
 * The first function's result feeds the second, so 1 means both upright and "nothing usable
 * found": malformed EXIF leaves the picture as it was. Offsets are held against the block's end
 * before anything is read through them.
 */
#include "prepare/pictures/Orientation.h"

#include <cstdint>
#include <utility>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

}  // namespace

int ExifOrientation(std::string_view exif) {
  if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
  if (exif.size() < 8) return 1;
  const bool big = exif.substr(0, 4) == std::string_view("MM\0*", 4);
  if (!big && exif.substr(0, 4) != std::string_view("II*\0", 4)) return 1;
  auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(exif[at])); };
  auto u16 = [&](size_t at) { return big ? byte(at) << 8 | byte(at + 1) : byte(at + 1) << 8 | byte(at); };
  auto u32 = [&](size_t at) { return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at); };
  const uint32_t ifd = u32(4);
  // The size is at least 8 here, so the subtraction cannot wrap, while ifd + 2 could in 32 bits.
  if (ifd > exif.size() - 2) return 1;
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = size_t{ifd} + 2 + size_t{i} * 12;
    if (at + 12 > exif.size()) return 1;
    if (u16(at) != kOrientationTag) continue;
    if (u16(at + 2) != kShortType) return 1;
    // A SHORT fills the first two of the entry's four value bytes in either byte order: big-endian
    // 00 06 00 00 is 6, where u32 would give 393216.
    const uint32_t value = u16(at + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

TRgbaPicture Oriented(TRgbaPicture picture, int orientation) {
  if (orientation <= 1 || orientation > 8 || picture.Empty()) return picture;
  const bool turned = orientation >= 5;  // width and height change places
  const int w = picture.width, h = picture.height;
  TRgbaPicture out{turned ? h : w, turned ? w : h, {}};
  out.pixels.resize(picture.pixels.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // The source pixel shown at (x, y).
      int sx = x, sy = y;
      // For 6 with w = 3 and h = 2 the result is 2 x 3: its (0, 0) comes from (0, 1), the source's
      // bottom-left.
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
      }
      const uint8_t* from = picture.Pixel(sx, sy);
      uint8_t* to = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
      to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = from[3];
    }
  }
  return out;
}
