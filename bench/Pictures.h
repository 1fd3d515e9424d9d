// Pictures for the benchmarks, made the same on every run.
#pragma once

#include <algorithm>

#include "platform/Bitmap.h"

enum class TBenchPicture { kPhoto, kNoise };

// A 24-bit picture: smooth shapes with sensor-like grain (compresses to
// about three quarters), or noise (does not compress at all).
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
