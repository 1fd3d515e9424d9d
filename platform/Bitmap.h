// A bitmap as a BMP file held it: header form, size, bit depth, compression,
// colour table, bit-field masks and the pixel rows exactly as read (run-length
// data stays compressed). Decoding to 32-bit pixels happens on demand, for
// drawing only, so writing a picture never depends on decoding it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Stream.h"

enum class TBitmapHeaderForm {
  kCore,  // the 12-byte header with 3-byte colour entries
  kInfo,  // the 40-byte information header (larger headers are reduced to it)
};

enum TBitmapCompression : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
};

struct TRGBQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const TRGBQuad&) const = default;
};

// 0xAARRGGBB, alpha always 0xFF.
using TColor32 = uint32_t;

// The description of a bitmap's held bytes. An empty bitmap (0 x 0) has
// width and height 0 and no rows.
struct TBitmapFormat {
  TBitmapHeaderForm header_form = TBitmapHeaderForm::kInfo;
  int32_t width = 0;
  int32_t height = 0;        // always >= 0; top_down tells the row order
  bool top_down = false;     // rows stored top row first
  uint16_t bits_per_pixel = 0;
  uint32_t compression = BI_RGB;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue; used with BI_BITFIELDS
  int32_t x_pixels_per_meter = 0;
  int32_t y_pixels_per_meter = 0;
  std::vector<TRGBQuad> palette;  // colour table as held (may be short)

  bool operator==(const TBitmapFormat&) const = default;
};

class TBitmap {
 public:
  // The most pixels a bitmap may have: larger pictures are refused when read,
  // so that drawing one never needs more than 512 MiB of decoded pixels.
  static constexpr int64_t kMaxPixels = int64_t{1} << 27;

  TBitmap() = default;
  TBitmap(TBitmapFormat format, std::vector<uint8_t> rows);

  bool Empty() const { return format_.width == 0 || format_.height == 0; }
  int32_t Width() const { return format_.width; }
  int32_t Height() const { return format_.height; }
  const TBitmapFormat& Format() const { return format_; }
  // The pixel rows exactly as held: uncompressed rows padded to 4 bytes, or
  // the run-length data as read.
  const std::vector<uint8_t>& Rows() const { return rows_; }

  // Pixels top row first, width x height, decoded on the first call.
  // Run-length data that leaves the picture is clipped; pixels it never
  // sets take colour index 0; indexes beyond the colour table are black.
  const std::vector<TColor32>& Pixels() const;

  // Rows first to first + count - 1, counted from the top, as a bitmap of
  // their own with this one's format and marking; nothing for run-length
  // data, whose rows cannot be cut apart, or for rows not all held. Lets a
  // part of a large picture be drawn without decoding the whole.
  std::optional<TBitmap> Band(int32_t first, int32_t count) const;

  // A transparent bitmap is drawn without the pixels of its transparent
  // colour: the colour of its bottom-left pixel (the last row shown, whatever
  // the row order in the file), or white for 1 bit per pixel.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  TColor32 TransparentColor() const;

  // Writes the BMP file form: 14-byte file header, then a 40-byte
  // information header (or the 12-byte core header the picture was read
  // with), masks for 16/32 bits with bit-field compression, the colour
  // table, and the rows as held. An empty bitmap writes nothing at all.
  void SaveToStream(TStream& stream) const;
  // The same into a new or truncated file; a failure removes the partial file.
  void SaveToFile(const std::string& file_name) const;

  bool operator==(const TBitmap& other) const {
    return format_ == other.format_ && rows_ == other.rows_;
  }

 private:
  TBitmapFormat format_;
  std::vector<uint8_t> rows_;
  bool transparent_ = false;
  mutable std::vector<TColor32> pixels_;
  mutable bool decoded_ = false;
};

// A 24-bit bitmap (bottom row first, as BMP files keep them) of width x
// height pixels given top row first.
TBitmap Bitmap24(int width, int height, const std::vector<TColor32>& pixels);

// Bytes per uncompressed row, padded to a multiple of 4.
int64_t BmpRowStride(int64_t width, int bits_per_pixel);

// Reads a BMP file's bytes. Zero bytes give the empty bitmap. Raises
// EReadError for fewer than 14 bytes, EInvalidGraphic with "Bitmap image is
// not valid" when the file does not start with "BM", and EInvalidGraphic
// with a message naming the fault for any other damage.
TBitmap ReadBmp(const uint8_t* data, size_t size);
// The same, taking the file's buffer for the rows.
TBitmap ReadBmp(std::vector<uint8_t>&& file);

// The most bytes a BMP file could hold, judged by its first bytes: headers,
// masks, a full colour table, the rows (run-length rows at their least
// efficient) and an embedded colour profile. For bounding a picture that
// arrives from outside before all of it is there. Nothing until the headers
// are complete; raises as ReadBmp does when the bytes cannot start a BMP.
std::optional<uint64_t> BmpFileSizeBound(const uint8_t* data, size_t size);
