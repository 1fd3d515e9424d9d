// Reading BMP files: the core (12-byte), information (40-byte), OS/2 2.x
// (16 to 64-byte) and V4/V5 (108/124-byte) headers; 1, 2, 4, 8, 16, 24 and
// 32 bits per pixel; run-length 4 and 8; bit-fields. Every size is checked
// before anything is allocated, and nothing is allocated beyond the file's
// own bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/Bitmap.h"
#include "platform/ByteOrder.h"
#include "platform/Exception.h"

namespace {

constexpr uint32_t kAlphaBitfields = 6;  // bit-fields with an alpha mask
constexpr uint32_t kJpeg = 4, kPng = 5;

[[noreturn]] void Invalid(TText why) { throw EInvalidGraphic(std::move(why)); }

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Fields beyond the end of the file read as 0.
  uint32_t U16(size_t at) const { return at + 2 <= size_ ? LoadLE16(data_ + at) : 0; }
  uint32_t U32(size_t at) const { return at + 4 <= size_ ? LoadLE32(data_ + at) : 0; }
  size_t Size() const { return size_; }
  const uint8_t* At(size_t at) const { return data_ + at; }

 private:
  const uint8_t* data_;
  size_t size_;
};

bool IsWindowsInfoHeader(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The "BM" signature and a header size this reader knows; returns the size.
uint32_t CheckedHeaderSize(const Reader& r) {
  if (r.U16(0) != ('B' | 'M' << 8)) Invalid(Said("Bitmap image is not valid"));
  const uint32_t header_size = r.U32(14);
  const bool os2v2 = header_size >= 16 && header_size <= 64;
  if (header_size != 12 && !os2v2 && !IsWindowsInfoHeader(header_size)) {
    Invalid(Said("Bitmap header size is not valid (%1)", header_size));
  }
  return header_size;
}

void CheckPixelCount(int64_t width, int64_t height) {
  if (width * height > TBitmap::kMaxPixels) {
    Invalid(Said("Bitmap is too large (%1 x %2 pixels; at most %3)", width, height, TBitmap::kMaxPixels));
  }
}

}  // namespace

namespace {

// A BMP file's format and where its rows lie in the file: the bytes from
// rows_at, rows_length of them. An empty bitmap has no rows.
struct TBmpLayout {
  TBitmapFormat format;
  uint64_t rows_at = 0;
  uint64_t rows_length = 0;
};

TBmpLayout ReadLayout(const uint8_t* data, size_t size) {
  if (size == 0) return TBmpLayout();
  if (size < 14) throw EReadError();

  const Reader r(data, size);
  const uint32_t header_size = CheckedHeaderSize(r);
  const uint32_t pixel_offset = r.U32(10);
  const bool core = header_size == 12;
  const bool os2v2 = !core && !IsWindowsInfoHeader(header_size);
  if (14 + static_cast<uint64_t>(header_size) > size) Invalid(Said("Bitmap image is truncated"));

  TBitmapFormat f;
  int64_t width = 0, height = 0;
  uint32_t planes = 0, colours_used = 0;
  // Fields past the end of a short OS/2 2.x header count as 0.
  auto field32 = [&](uint32_t at) { return at + 4 <= header_size ? r.U32(14 + at) : 0u; };
  if (core) {
    f.header_form = TBitmapHeaderForm::kCore;
    width = r.U16(18);
    height = r.U16(20);
    planes = r.U16(22);
    f.bits_per_pixel = static_cast<uint16_t>(r.U16(24));
  } else {
    width = static_cast<int32_t>(field32(4));
    height = static_cast<int32_t>(field32(8));
    planes = r.U16(26);
    f.bits_per_pixel = static_cast<uint16_t>(r.U16(28));
    f.compression = field32(16);
    f.x_pixels_per_meter = static_cast<int32_t>(field32(24));
    f.y_pixels_per_meter = static_cast<int32_t>(field32(28));
    colours_used = field32(32);
  }
  const uint32_t image_size = core ? 0 : field32(20);

  // OS/2 2.x gives 3 and 4 other meanings than Windows does.
  if (os2v2 && f.compression == 3) Invalid(Said("Bitmap compression is not supported (Huffman 1D)"));
  if (os2v2 && f.compression == 4) Invalid(Said("Bitmap compression is not supported (RLE24)"));
  if (f.compression == kJpeg) Invalid(Said("Bitmap compression is not supported (JPEG)"));
  if (f.compression == kPng) Invalid(Said("Bitmap compression is not supported (PNG)"));
  if (planes != 1) Invalid(Said("Bitmap planes value is not valid (%1)", planes));
  const uint16_t bpp = f.bits_per_pixel;
  if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    Invalid(Said("Bitmap bit count is not supported (%1)", bpp));
  }
  if (f.compression == kAlphaBitfields) f.compression = BI_BITFIELDS;
  const bool valid_compression =
      f.compression == BI_RGB || (f.compression == BI_RLE8 && bpp == 8) ||
      (f.compression == BI_RLE4 && bpp == 4) ||
      (f.compression == BI_BITFIELDS && (bpp == 16 || bpp == 32));
  if (!valid_compression) {
    Invalid(Said("Bitmap compression is not supported (%1 with %2 bits per pixel)", f.compression, bpp));
  }
  const bool run_length = f.compression == BI_RLE8 || f.compression == BI_RLE4;

  if (height < 0) {
    if (run_length) Invalid(Said("Bitmap image is not valid: a run-length bitmap cannot be top-down"));
    if (height == std::numeric_limits<int32_t>::min()) Invalid(Said("Bitmap size is not valid"));
    height = -height;
    f.top_down = true;
  }
  if (width < 0) Invalid(Said("Bitmap size is not valid (%1 x %2)", width, height));
  CheckPixelCount(width, height);
  f.width = static_cast<int32_t>(width);
  f.height = static_cast<int32_t>(height);

  // Masks: inside V2 and later headers, or just after a 40-byte header.
  uint64_t after_header = 14 + static_cast<uint64_t>(header_size);
  if (f.compression == BI_BITFIELDS) {
    if (header_size >= 52) {
      for (int i = 0; i < 3; ++i) f.masks[i] = r.U32(14 + 40 + 4 * i);
    } else {
      // Three masks, or four with alpha's: all of them within the file.
      const uint64_t masks_size = r.U32(30) == kAlphaBitfields ? 16 : 12;
      if (after_header + masks_size > size) Invalid(Said("Bitmap image is truncated"));
      for (int i = 0; i < 3; ++i) f.masks[i] = r.U32(after_header + 4 * i);
      after_header += masks_size;
    }
  }

  // The colour table lies between the headers and the pixel rows; a table
  // that the rows' offset leaves less room for is short.
  const uint32_t entry_size = core ? 3 : 4;
  const uint64_t rows_at = pixel_offset >= after_header ? pixel_offset : 0;
  uint64_t entries = 0;
  if (bpp <= 8) {
    entries = (colours_used == 0 || colours_used > (1u << bpp)) ? (1u << bpp) : colours_used;
  } else {
    entries = std::min<uint64_t>(colours_used, 256);
  }
  const uint64_t room_end = std::min<uint64_t>(rows_at != 0 ? rows_at : size, size);
  const uint64_t room = room_end > after_header ? (room_end - after_header) / entry_size : 0;
  entries = std::min(entries, room);
  f.palette.resize(entries);
  for (uint64_t i = 0; i < entries; ++i) {
    const uint8_t* q = r.At(after_header + i * entry_size);
    f.palette[i] = TRGBQuad{q[0], q[1], q[2], 0};
  }
  // An offset that points into the headers is ignored: the rows follow the table.
  const uint64_t data_at = rows_at != 0 ? rows_at : after_header + entries * entry_size;
  if (data_at > size) Invalid(Said("Bitmap image is truncated"));

  if (width == 0 || height == 0) return TBmpLayout();

  uint64_t length = 0;
  if (run_length) {
    length = size - data_at;
    if (image_size != 0) length = std::min<uint64_t>(length, image_size);
  } else {
    length = static_cast<uint64_t>(BmpRowStride(width, bpp)) * static_cast<uint64_t>(height);
    if (data_at + length > size) Invalid(Said("Bitmap image is truncated"));
  }
  return TBmpLayout{std::move(f), data_at, length};
}

}  // namespace

TBitmap ReadBmp(const uint8_t* data, size_t size) {
  TBmpLayout layout = ReadLayout(data, size);
  if (layout.format.width == 0) return TBitmap();
  return TBitmap(std::move(layout.format),
                 std::vector<uint8_t>(data + layout.rows_at, data + layout.rows_at + layout.rows_length));
}

TBitmap ReadBmp(std::vector<uint8_t>&& file) {
  TBmpLayout layout = ReadLayout(file.data(), file.size());
  if (layout.format.width == 0) return TBitmap();
  // The rows are moved to the front of the file's own buffer: a large
  // picture is never held twice, nor copied into fresh memory.
  const auto rows_at = file.begin() + static_cast<std::ptrdiff_t>(layout.rows_at);
  file.erase(file.begin(), rows_at);
  file.resize(static_cast<size_t>(layout.rows_length));
  return TBitmap(std::move(layout.format), std::move(file));
}

std::optional<uint64_t> BmpFileSizeBound(const uint8_t* data, size_t size) {
  if (size < 18) {
    if (size >= 2 && (data[0] != 'B' || data[1] != 'M')) Invalid(Said("Bitmap image is not valid"));
    return std::nullopt;
  }
  const Reader r(data, size);
  const uint32_t header_size = CheckedHeaderSize(r);
  if (size < 14 + uint64_t{header_size}) return std::nullopt;
  const bool core = header_size == 12;
  auto field32 = [&](uint32_t at) { return at + 4 <= header_size ? r.U32(14 + at) : 0u; };
  const int64_t width = core ? r.U16(18) : std::abs(int64_t{static_cast<int32_t>(field32(4))});
  const int64_t height = core ? r.U16(20) : std::abs(int64_t{static_cast<int32_t>(field32(8))});
  const uint32_t bpp = core ? r.U16(24) : r.U16(28);
  const uint32_t compression = core ? BI_RGB : field32(16);
  CheckPixelCount(width, height);

  uint64_t rows = 0;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    rows = 2 * static_cast<uint64_t>(width + 1) * static_cast<uint64_t>(height) + 2;  // a run for every pixel
  } else if (compression == BI_RGB || compression == BI_BITFIELDS || compression == kAlphaBitfields) {
    rows = static_cast<uint64_t>(BmpRowStride(width, static_cast<int>(std::min<uint32_t>(bpp, 64)))) *
           static_cast<uint64_t>(height);
  } else {
    rows = field32(20);  // what the header says the compressed image takes
  }
  const uint64_t tables = 14 + uint64_t{header_size} + 16 + 256 * 4;  // masks, full colour table
  uint64_t bound = std::max<uint64_t>(r.U32(10), tables) + rows;
  if (header_size >= 124) {
    bound = std::max<uint64_t>(bound, 14 + uint64_t{field32(112)} + field32(116));  // profile offset and size
  }
  return bound;
}
