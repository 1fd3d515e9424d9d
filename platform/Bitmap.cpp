/*
 * Holds a BMP picture as its format and its stored rows, decodes them to 32-bit pixels when these
 * are first asked for, and writes the picture back as a BMP file. The stored rows stay the master
 * copy: decoding only fills a cache beside them, and saving copies them unchanged, so compression
 * and row padding survive. Decoded pixels run from the top row down whatever the order in the
 * file. Finding the transparent colour tries to decode a single row, cut out as a small bitmap of
 * its own, before it falls back on the whole picture.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <bit>

#include "platform/ByteOrder.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "port/FreshMemory.h"

namespace {

constexpr TColor32 kBlack = 0xFF000000;
constexpr TColor32 kWhite = 0xFFFFFFFF;

TColor32 ColorOf(const TRGBQuad& q) {
  return 0xFF000000u | uint32_t(q.red) << 16 | uint32_t(q.green) << 8 | q.blue;
}

// Extracts one channel by its mask and scales it to 8 bits. Channels wider
// than 8 bits keep their top 8; narrower ones are scaled so that their
// largest value gives 255.
class Channel {
 public:
  // Finds the lowest set bit and the length of the run of ones above it: 0x7C00 gives a shift of
  // 10 and 5 bits. An empty mask leaves both at zero, and the channel then reads as 0.
  explicit Channel(uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::min(32 - shift_, std::countr_one(mask >> shift_));
  }
  uint8_t operator()(uint32_t value) const {
    if (bits_ == 0) return 0;
    uint32_t v = (value & mask_) >> shift_;
    // Shifting a 32-bit one by 32 is undefined, hence the separate case for a full mask. For a
    // mask with gaps this keeps the first run of ones only.
    v &= bits_ >= 32 ? 0xFFFFFFFFu : (1u << bits_) - 1;
    if (bits_ >= 8) return static_cast<uint8_t>(v >> (bits_ - 8));
    const uint32_t max = (1u << bits_) - 1;
    // Adding half of max rounds to the nearest value: in a 5-bit channel 16 gives (4080 + 15) / 31
    // = 132, and 31 gives 255.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }

 private:
  uint32_t mask_;
  int shift_ = 0;
  int bits_ = 0;
};

// Turns the stored rows of one bitmap into opaque pixels, by run length, palette index or channel
// masks as the format says.
class Decoder {
 public:
  Decoder(const TBitmapFormat& f, const std::vector<uint8_t>& rows, std::vector<TColor32>& out)
      : f_(f), rows_(rows), out_(out) {}

  void Run() {
    const size_t count = static_cast<size_t>(f_.width) * static_cast<size_t>(f_.height);
    out_.reserve(count);
    // The reserve above must come first: it fixes the block whose pages are populated here, and
    // the assign below fills that same block without moving it.
    port::PopulatePages(out_.data(), count * sizeof(TColor32));
    // Run-length data may skip pixels or end early, and whatever it leaves out keeps this colour,
    // the palette's first. The other decoders overwrite every pixel.
    out_.assign(count, PaletteColor(0));
    if (f_.compression == BI_RLE8 || f_.compression == BI_RLE4) {
      DecodeRunLength(f_.compression == BI_RLE8 ? 8 : 4);
    } else if (f_.bits_per_pixel <= 8) {
      DecodeIndexed();
    } else {
      DecodeDirect();
    }
  }

 private:
  TColor32 PaletteColor(uint32_t index) const {
    // An index beyond a short palette gives black instead of a read past its end.
    return index < f_.palette.size() ? ColorOf(f_.palette[index]) : kBlack;
  }

  // Row y of the file (0 = first stored) as a row of the output.
  TColor32* OutputRow(int64_t file_row) {
    const int64_t shown = f_.top_down ? file_row : f_.height - 1 - file_row;
    return out_.data() + shown * f_.width;
  }

  void DecodeIndexed() {
    const int bpp = f_.bits_per_pixel;
    const int64_t stride = BmpRowStride(f_.width, bpp);
    const uint32_t mask = (1u << bpp) - 1;
    for (int64_t y = 0; y < f_.height; ++y) {
      // The rows must hold height times stride bytes, as the reads below are not bounded.
      const uint8_t* row = rows_.data() + y * stride;
      TColor32* out = OutputRow(y);
      for (int64_t x = 0; x < f_.width; ++x) {
        const int64_t bit = x * bpp;
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 0 is shifted by
        // 4 and pixel 1 by 0.
        const int shift = 8 - bpp - static_cast<int>(bit % 8);
        out[x] = PaletteColor((row[bit / 8] >> shift) & mask);
      }
    }
  }

  void DecodeDirect() {
    const int bpp = f_.bits_per_pixel;
    const int64_t stride = BmpRowStride(f_.width, bpp);
    uint32_t masks[3] = {f_.masks[0], f_.masks[1], f_.masks[2]};
    // The format's own masks count only with BI_BITFIELDS. Otherwise 16-bit pixels have five bits
    // for each channel, and wider ones a byte each with blue stored first.
    if (f_.compression != BI_BITFIELDS) {
      if (bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
      } else {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
      }
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const int bytes = bpp / 8;
    for (int64_t y = 0; y < f_.height; ++y) {
      const uint8_t* row = rows_.data() + y * stride;
      TColor32* out = OutputRow(y);
      for (int64_t x = 0; x < f_.width; ++x) {
        const uint8_t* p = row + x * bytes;
        uint32_t value = p[0] | uint32_t(p[1]) << 8;
        if (bytes >= 3) value |= uint32_t(p[2]) << 16;
        // The fourth byte matters only if a mask reaches into it. It never becomes alpha, which is
        // set to opaque below.
        if (bytes == 4) value |= uint32_t(p[3]) << 24;
        out[x] = 0xFF000000u | uint32_t(red(value)) << 16 | uint32_t(green(value)) << 8 | blue(value);
      }
    }
  }

  void Put(int64_t x, int64_t y, uint32_t index) {
    // Runs and deltas can carry the position past the right edge. Such pixels are dropped here
    // while x still advances, as nothing wraps to the next row by itself.
    if (x < 0 || x >= f_.width || y < 0 || y >= f_.height) return;
    OutputRow(y)[x] = PaletteColor(index);
  }

  // Every step consumes at least two bytes, so any data ends the loop.
  void DecodeRunLength(int bpp) {
    const uint8_t* p = rows_.data();
    const uint8_t* end = p + rows_.size();
    int64_t x = 0, y = 0;
    while (end - p >= 2 && y < f_.height) {
      const uint8_t count = p[0];
      const uint8_t value = p[1];
      p += 2;
      if (count > 0) {
        for (int i = 0; i < count; ++i, ++x) {
          // At 4 bits a run alternates between the two halves of its byte: count 5 with value 0x12
          // gives the indexes 1, 2, 1, 2, 1.
          Put(x, y, bpp == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
        }
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        return;
      } else if (value == 2) {  // delta
        if (end - p < 2) return;
        // A delta moves right and on to later stored rows, never back. The loop ends if it passes
        // the last row.
        x += p[0];
        y += p[1];
        p += 2;
      } else {  // absolute run of `value` pixels, padded to 16 bits
        // At 4 bits an odd pixel takes a whole byte: 5 pixels need 3 bytes, padded to 4.
        const int64_t data_bytes = bpp == 8 ? value : (value + 1) / 2;
        const int64_t padded = (data_bytes + 1) & ~int64_t{1};
        // Only the pixel bytes must be present. A missing pad byte at the very end is accepted,
        // and the min below keeps p from passing the end.
        if (end - p < data_bytes) return;
        for (int i = 0; i < value; ++i, ++x) {
          const uint8_t byte = p[bpp == 8 ? i : i / 2];
          Put(x, y, bpp == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 15));
        }
        p += std::min<int64_t>(padded, end - p);
      }
    }
  }

  // References, not copies: the bitmap's members must outlive the decoder, which lives just for
  // the one call of Run.
  const TBitmapFormat& f_;
  const std::vector<uint8_t>& rows_;
  std::vector<TColor32>& out_;
};

}  // namespace

// Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// words, 12 bytes. The 64-bit width keeps the product from overflowing for any 32-bit width.
int64_t BmpRowStride(int64_t width, int bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

// Expects width times height pixels, top row first, and drops their alpha. The rows start out
// zeroed, so the padding at the end of each stays zero.
TBitmap Bitmap24(int width, int height, const std::vector<TColor32>& pixels) {
  TBitmapFormat format;
  format.width = width;
  format.height = height;
  format.bits_per_pixel = 24;
  const size_t stride = static_cast<size_t>(BmpRowStride(width, 24));
  std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* out = rows.data() + stride * static_cast<size_t>(height - 1 - y);  // bottom row first
    for (int x = 0; x < width; ++x) {
      const TColor32 pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      *out++ = static_cast<uint8_t>(pixel);
      *out++ = static_cast<uint8_t>(pixel >> 8);
      *out++ = static_cast<uint8_t>(pixel >> 16);
    }
  }
  return TBitmap(std::move(format), std::move(rows));
}

TBitmap::TBitmap(TBitmapFormat format, std::vector<uint8_t> rows)
    : format_(std::move(format)), rows_(std::move(rows)) {}

const std::vector<TColor32>& TBitmap::Pixels() const {
  if (!decoded_) {
    if (!Empty()) Decoder(format_, rows_, pixels_).Run();
    // Set only after Run has returned, so if decoding throws, the next call starts it afresh.
    decoded_ = true;
  }
  return pixels_;
}

// Copies count rows, numbered from the top as shown, into a bitmap of their own, or returns
// nothing where they cannot be cut out.
std::optional<TBitmap> TBitmap::Band(int32_t first, int32_t count) const {
  const TBitmapFormat& f = format_;
  // Run-length rows vary in size, so no row can be found without decoding those before it.
  if (f.compression == BI_RLE8 || f.compression == BI_RLE4) return std::nullopt;
  // Comparing with height less first avoids the sum of first and count, which could overflow.
  if (first < 0 || count <= 0 || count > f.height - first) return std::nullopt;
  const int64_t stride = BmpRowStride(f.width, f.bits_per_pixel);
  if (static_cast<int64_t>(rows_.size()) < stride * f.height) return std::nullopt;
  // Bottom-up files keep the bottom row first.
  const int64_t first_held = f.top_down ? first : f.height - first - count;
  TBitmapFormat band_format = f;
  band_format.height = count;
  const auto begin = rows_.begin() + static_cast<ptrdiff_t>(first_held * stride);
  TBitmap band(std::move(band_format), std::vector<uint8_t>(begin, begin + static_cast<ptrdiff_t>(count * stride)));
  band.transparent_ = transparent_;
  return band;
}

TColor32 TBitmap::TransparentColor() const {
  // A one-bit picture answers white whatever its corner holds, so this test comes before any
  // decoding.
  if (format_.bits_per_pixel == 1) return kWhite;
  if (Empty()) return kWhite;
  // The bottom row alone, where the whole is not decoded yet.
  if (!decoded_) {
    // The first pixel of the bottom row is the bottom-left corner. Where no band can be cut, the
    // whole picture is decoded below and stays cached.
    if (const std::optional<TBitmap> bottom = Band(format_.height - 1, 1)) return bottom->Pixels().front();
  }
  return Pixels()[static_cast<size_t>(format_.height - 1) * static_cast<size_t>(format_.width)];
}

// Builds everything ahead of the rows in memory, then writes it and the rows. An empty bitmap
// writes nothing at all.
void TBitmap::SaveToStream(TStream& stream) const {
  if (Empty()) return;
  const TBitmapFormat& f = format_;
  const bool core = f.header_form == TBitmapHeaderForm::kCore;
  const bool masks = f.compression == BI_BITFIELDS && (f.bits_per_pixel == 16 || f.bits_per_pixel == 32);
  const uint32_t header_size = core ? 12 : 40;
  const uint32_t entry_size = core ? 3 : 4;
  // The headers and the palette must add up to exactly this, for readers find the rows by it: with
  // a 40-byte header and 256 colours, 14 + 40 + 1024 = 1078.
  const uint32_t offset = 14 + header_size + (masks ? 12 : 0) +
                          entry_size * static_cast<uint32_t>(f.palette.size());

  std::vector<uint8_t> head;
  head.reserve(offset);
  head.push_back('B');                                                      // signature
  head.push_back('M');
  AppendLE32(head, offset + static_cast<uint32_t>(rows_.size()));           // file size
  AppendLE32(head, 0);                                                      // two reserved words
  AppendLE32(head, offset);                                                 // offset of the rows
  AppendLE32(head, header_size);                                            // header size
  if (core) {
    // The core header has 16-bit sizes and no field for compression, resolution or colour count.
    AppendLE16(head, static_cast<uint16_t>(f.width));                       // width
    AppendLE16(head, static_cast<uint16_t>(f.height));                      // height
    AppendLE16(head, 1);                                                    // planes
    AppendLE16(head, f.bits_per_pixel);                                     // bits per pixel
  } else {
    AppendLE32(head, static_cast<uint32_t>(f.width));                       // width
    // A negative height is how the format marks rows stored from the top down.
    AppendLE32(head, static_cast<uint32_t>(f.top_down ? -f.height : f.height));  // height
    AppendLE16(head, 1);                                                    // planes
    AppendLE16(head, f.bits_per_pixel);                                     // bits per pixel
    AppendLE32(head, f.compression);                                        // compression
    AppendLE32(head, static_cast<uint32_t>(rows_.size()));                  // image size
    AppendLE32(head, static_cast<uint32_t>(f.x_pixels_per_meter));          // horizontal resolution
    AppendLE32(head, static_cast<uint32_t>(f.y_pixels_per_meter));          // vertical resolution
    AppendLE32(head, static_cast<uint32_t>(f.palette.size()));              // colours used
    AppendLE32(head, 0);                                                    // colours important
    if (masks) {
      for (uint32_t mask : f.masks) AppendLE32(head, mask);                 // red, green, blue masks
    }
  }
  for (const TRGBQuad& q : f.palette) {
    head.push_back(q.blue);
    head.push_back(q.green);
    head.push_back(q.red);
    // The fourth, reserved byte exists only in the larger header's palette entries, which matches
    // entry_size above.
    if (!core) head.push_back(0);
  }
  stream.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  stream.WriteBuffer(rows_.data(), static_cast<int64_t>(rows_.size()));
}

void TBitmap::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, TFileMode::fmCreate);
  try {
    SaveToStream(file);
    // Closing stays inside the try, so that an error raised only on closing also discards the file
    // and reaches the caller.
    file.Close();
  } catch (...) {
    file.Discard();
    throw;
  }
}
