// How the prepare fuzzer's bytes become a picture and the options to make
// its avatar with, shared with the test that replays its findings.
//
// Byte 0-1: the picture's width less one (of 4096); byte 2: its height less
// one (of 64); byte 3: the box's height less one (of 64); byte 4-5: the box's
// width less one (of 1024); byte 6: bit 0 sixteen colours, bit 1 no
// dithering, bit 2 the key colour given in bytes 7-9 (red, green, blue).
// The rest, repeated, are the pixels, four bytes each (alpha, red, green,
// blue), so that a short input still makes a picture of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "prepare/Prepare.h"

struct TPrepareInput {
  TRgbaPicture picture;
  TPrepareOptions options;
};

inline std::optional<TPrepareInput> PrepareInputOf(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 10;
  if (size <= kHead) return std::nullopt;
  const int width = 1 + (data[0] << 8 | data[1]) % 4096;
  const int height = 1 + data[2] % 64;
  TPrepareInput input{{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)}, {}};
  input.options.height = 1 + data[3] % 64;
  input.options.max_width = 1 + (data[4] << 8 | data[5]) % 1024;
  input.options.colours = data[6] & 1 ? 16 : 256;
  input.options.dither = !(data[6] & 2);
  if (data[6] & 4) input.options.background = 0xFF000000u | uint32_t{data[7]} << 16 | uint32_t{data[8]} << 8 | data[9];
  const uint8_t* pixels = data + kHead;
  const size_t count = size - kHead;
  size_t at = 0;
  for (uint8_t* out = input.picture.pixels.data(); at < input.picture.pixels.size(); at += 4, out += 4) {
    out[0] = pixels[(at + 1) % count];
    out[1] = pixels[(at + 2) % count];
    out[2] = pixels[(at + 3) % count];
    out[3] = pixels[at % count];
  }
  return input;
}

// What must hold of every avatar: the size of the box, the depth and palette
// asked for, the key colour as the player finds it, and a BMP file that
// reads back as the same picture. Returns what fails, or nothing.
std::optional<const char*> AvatarFault(const TPrepareInput& input, const TPrepared& prepared);
