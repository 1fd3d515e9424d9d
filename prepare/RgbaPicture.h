// A picture as plain pixels: what every reader of picture files gives the
// avatar maker, whatever decoded it (Qt's readers on the desktop, the
// system's or a browser's elsewhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 8-bit red, green, blue and alpha per pixel, in that order, alpha not
// premultiplied; rows top first, without padding.
struct TRgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 4 x width x height bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  const uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};
