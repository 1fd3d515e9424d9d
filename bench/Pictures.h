// Pictures for the benchmarks, made the same on every run.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"

enum class TBenchPicture { kPhoto, kNoise, kLogo, kDetail };

// A pixel of the logo, blue, green, red.
inline void LogoPixel(int x, int y, int width, int height, uint8_t* bgr) {
  const struct {
    double x, y, r;
    uint8_t bgr[3];
  } discs[] = {{0.3, 0.5, 0.28, {40, 60, 200}}, {0.5, 0.45, 0.3, {60, 180, 40}}, {0.7, 0.55, 0.26, {200, 90, 30}}};
  double colour[3] = {255, 255, 255};
  for (const auto& disc : discs) {
    const double dx = (x - disc.x * width) / height, dy = (y - disc.y * height) / height;
    const double cover = std::clamp((disc.r - std::sqrt(dx * dx + dy * dy)) * height / 1.5 + 0.5, 0.0, 1.0);
    for (int c = 0; c < 3; ++c) colour[c] = colour[c] * (1 - cover) + disc.bgr[c] * cover;
  }
  for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(std::lround(colour[c]));
}

// A pixel of a detailed picture: the edge of a fractal, its bands in
// colours that change everywhere, blue, green, red.
inline void DetailPixel(int x, int y, int width, int height, uint8_t* bgr) {
  const double cx = -0.7453 + (x - width / 2.0) * 0.02 / height, cy = 0.1127 + (y - height / 2.0) * 0.02 / height;
  double zx = 0, zy = 0;
  int n = 0;
  for (; n < 200 && zx * zx + zy * zy < 4; ++n) {
    const double t = zx * zx - zy * zy + cx;
    zy = 2 * zx * zy + cy;
    zx = t;
  }
  bgr[0] = static_cast<uint8_t>(n * 7), bgr[1] = static_cast<uint8_t>(n * 13 + 40), bgr[2] = static_cast<uint8_t>(n * 29);
}

// A 24-bit picture: smooth shapes with sensor-like grain (compresses to
// about three quarters), noise (does not compress at all), a logo of three
// overlapping discs of flat colour with soft edges, on white, or a detailed
// picture.
inline TBitmap Picture24(int width, int height, TBenchPicture kind) {
  TBitmapFormat f;
  f.width = width;
  f.height = height;
  f.bits_per_pixel = 24;
  const int64_t stride = BmpRowStride(width, 24);
  std::vector<uint8_t> rows(static_cast<size_t>(stride * height));
  uint64_t state = 88172645463325252ull;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      uint8_t* p = rows.data() + y * stride + x * 3;
      if (kind == TBenchPicture::kNoise) {
        p[0] = uint8_t(state), p[1] = uint8_t(state >> 8), p[2] = uint8_t(state >> 16);
      } else if (kind == TBenchPicture::kLogo) {
        LogoPixel(x, y, width, height, p);
      } else if (kind == TBenchPicture::kDetail) {
        DetailPixel(x, y, width, height, p);
      } else {
        const int grain = int(state % 9) - 4;
        p[0] = uint8_t(std::clamp(x * 255 / width + grain, 0, 255));
        p[1] = uint8_t(std::clamp(((x / 7) ^ (y / 5)) % 256 / 2 + 64 + grain, 0, 255));
        p[2] = uint8_t(std::clamp(y * 255 / height + grain, 0, 255));
      }
    }
  }
  return TBitmap(std::move(f), std::move(rows));
}

// An indexed picture of 2^bits made-up colours: runs of a colour with some
// grain, as a drawn picture has.
inline TBitmap PictureIndexed(int width, int height, int bits) {
  TBitmapFormat format;
  format.width = width;
  format.height = height;
  format.bits_per_pixel = static_cast<uint16_t>(bits);
  for (int i = 0; i < (1 << bits); ++i) {
    format.palette.push_back(TRGBQuad{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                                      static_cast<uint8_t>(255 - i), 0});
  }
  const int64_t stride = BmpRowStride(width, bits);
  std::vector<uint8_t> rows(static_cast<size_t>(stride * height));
  uint32_t state = 2463534242u;
  for (int y = 0; y < height; ++y) {
    for (int64_t x = 0; x < stride; ++x) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      rows[static_cast<size_t>(y * stride + x)] = static_cast<uint8_t>((x / 9 + y / 7) * 3 + (state % 8 == 0));
    }
  }
  return TBitmap(std::move(format), std::move(rows));
}
