// Picture files decoded by the system's own readers, where the system has
// readers of its own (Windows Imaging Component). Elsewhere the desktop's
// readers do this, and the port has no implementation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace port {

struct TDecodedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top down, 4 bytes a pixel, alpha not premultiplied
};

enum class TDecoded { kPicture, kTooLarge, kUnreadable };

// Decodes the picture file held in bytes, turned upright as a photo's
// orientation says. Its size is read first: above max_pixels nothing is
// decoded (kTooLarge, width and height set). kUnreadable puts the reader's
// words in why.
TDecoded DecodePicture(std::string_view bytes, int64_t max_pixels, TDecodedPicture* picture, std::string* why);

// The extensions (lower case, no dot) of the formats the system reads.
std::vector<std::string> PictureExtensions();

}  // namespace port
