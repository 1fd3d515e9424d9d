// Structural checks of icon and metafile files. Nothing here draws them: a
// check walks the directory or the records with every offset and size held
// against the file's length, and allocates nothing.
#include <cstdint>
#include <cstring>

#include "platform/Bitmap.h"
#include "platform/ByteOrder.h"
#include "platform/Exception.h"
#include "platform/Picture.h"

namespace {

[[noreturn]] void BadIcon() { throw EInvalidGraphic(Said("Icon image is not valid")); }
[[noreturn]] void BadMetafile() { throw EInvalidGraphic(Said("Metafile is not valid")); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One image of an icon: a PNG, or a DIB whose colour, XOR and AND data fit
// in the bytes the directory gives it.
void CheckIconImage(const uint8_t* image, uint64_t size) {
  if (size >= 8 && std::memcmp(image, kPngSignature, 8) == 0) return;
  if (size < 40) BadIcon();
  const uint32_t header_size = LoadLE32(image);
  if (header_size < 40 || header_size > size) BadIcon();
  const auto width = static_cast<int32_t>(LoadLE32(image + 4));
  const auto height = static_cast<int32_t>(LoadLE32(image + 8));  // XOR and AND images together
  const uint32_t bpp = LoadLE16(image + 14);
  if (width <= 0 || height <= 0 || LoadLE16(image + 12) != 1) BadIcon();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) BadIcon();
  const int64_t rows = height / 2 > 0 ? height / 2 : 1;
  if (static_cast<int64_t>(width) * rows > TBitmap::kMaxPixels) BadIcon();
  uint64_t colours = LoadLE32(image + 32);
  if (bpp <= 8 && (colours == 0 || colours > (1u << bpp))) colours = 1u << bpp;
  if (bpp > 8) colours = 0;
  const uint64_t needed = header_size + colours * 4 +
                          static_cast<uint64_t>(BmpRowStride(width, static_cast<int>(bpp)) * rows) +
                          static_cast<uint64_t>(BmpRowStride(width, 1) * rows);
  // Some writers leave the AND mask out; the colour data must be there.
  const uint64_t needed_without_mask = needed - static_cast<uint64_t>(BmpRowStride(width, 1) * rows);
  if (needed_without_mask > size) BadIcon();
}

// Windows metafile records: 32-bit size in 16-bit words, then the function.
void CheckWmfRecords(const uint8_t* data, uint64_t size, uint64_t at) {
  while (at + 6 <= size) {
    const uint64_t words = LoadLE32(data + at);
    const uint32_t function = LoadLE16(data + at + 4);
    if (words < 3 || at + words * 2 > size) BadMetafile();
    at += words * 2;
    if (function == 0) return;  // end of file record
  }
  BadMetafile();
}

void CheckWmf(const uint8_t* data, size_t size) {
  uint64_t at = 0;
  if (size >= 22 && LoadLE32(data) == 0x9AC6CDD7) at = 22;  // placeable header
  if (at + 18 > size) BadMetafile();
  const uint32_t type = LoadLE16(data + at);
  const uint32_t header_words = LoadLE16(data + at + 2);
  const uint32_t version = LoadLE16(data + at + 4);
  if ((type != 1 && type != 2) || header_words != 9 || (version != 0x100 && version != 0x300)) {
    BadMetafile();
  }
  CheckWmfRecords(data, size, at + 18);
}

// Enhanced metafile records: type and size in bytes, 4-byte aligned.
void CheckEmf(const uint8_t* data, size_t size) {
  if (size < 88 || LoadLE32(data) != 1 || LoadLE32(data + 40) != 0x464D4520) BadMetafile();
  uint64_t at = 0;
  while (at + 8 <= size) {
    const uint32_t type = LoadLE32(data + at);
    const uint64_t record = LoadLE32(data + at + 4);
    if (record < 8 || record % 4 != 0 || at + record > size) BadMetafile();
    at += record;
    if (type == 14) return;  // EMR_EOF
  }
  BadMetafile();
}

}  // namespace

void CheckIcon(const uint8_t* data, size_t size) {
  if (size < 6) BadIcon();
  const uint32_t reserved = LoadLE16(data), type = LoadLE16(data + 2), count = LoadLE16(data + 4);
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) BadIcon();
  if (6 + uint64_t{16} * count > size) BadIcon();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + 16 * i;
    const uint64_t bytes = LoadLE32(entry + 8);
    const uint64_t offset = LoadLE32(entry + 12);
    if (offset < 6 + uint64_t{16} * count || offset + bytes > size) BadIcon();
    CheckIconImage(data + offset, bytes);
  }
}

void CheckMetafile(const uint8_t* data, size_t size) {
  // Either extension may hold either kind; the contents decide.
  if (size >= 44 && LoadLE32(data) == 1 && LoadLE32(data + 40) == 0x464D4520) {
    CheckEmf(data, size);
  } else {
    CheckWmf(data, size);
  }
}
