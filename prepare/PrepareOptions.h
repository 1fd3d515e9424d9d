// What an avatar is made of a picture with, and what comes of it: plain
// types without Qt, for callers that only pass them on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"

// The largest avatar made: taller or wider ones make lines no player keeps,
// and would cost seconds and hundreds of megabytes to make.
inline constexpr int kMaxAvatarHeight = 256;
inline constexpr int kMaxAvatarWidth = 1024;
inline constexpr int kDefaultMaxWidth = 512;

// The largest picture read: 32 million pixels, 128 MB as 32-bit pixels. Qt's
// readers are held to the same allocation limit, for the formats whose size
// is not known before decoding.
inline constexpr int64_t kMaxSourcePixels = int64_t{32} << 20;
inline constexpr int kSourceAllocationLimitMB = 128;
// The largest picture file read, far above any photo of that many pixels.
inline constexpr int64_t kMaxSourceFileBytes = int64_t{256} << 20;

enum class TQuantizing {
  kBest,   // the quantiser's usual care
  kQuick,  // its fastest, for trying sizes
};

struct TPrepareOptions {
  // The box the picture is scaled into, keeping its proportions: this
  // height, unless that would make it wider than max_width.
  int height = 48;
  int max_width = kDefaultMaxWidth;
  int colours = 256;     // 16 (a 4-bit BMP) or 256 (an 8-bit BMP), the key colour included
  bool dither = true;
  std::optional<TColor32> background;  // the key colour; by default one the picture lacks
  TQuantizing quantizing = TQuantizing::kBest;
};

struct TPrepared {
  TBitmap bitmap;          // uncompressed, 40-byte header, bottom-up rows
  int colours = 0;         // palette entries used
  bool transparent = false;  // whether it has a key colour at all
  TColor32 key = 0;        // the key colour, when transparent
  bool padded = false;     // a transparent column was added on the left
};
