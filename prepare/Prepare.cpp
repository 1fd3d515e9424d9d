/*
 * Turns a picture into a palette bitmap in one pass. PrepareAvatar scales the picture, splits its
 * pixels into opaque and clear ones, has libimagequant choose a palette and map the pixels to it,
 * then mends the mapping and packs the indices into BMP rows. The clear flags and the palette
 * indices share one layout, a cell for each output pixel with the top row first, so the later
 * steps can compare them cell by cell. The key colour is chosen last, once the opaque palette
 * entries are known.
 */
#include "prepare/Prepare.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Exception.h"
#include "prepare/Scale.h"

namespace {

// Owners of the quantiser's objects, so that every path frees them.
struct LiqDeleter {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
  void operator()(liq_image* image) const { liq_image_destroy(image); }
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

constexpr int kOpaqueAlpha = 128;  // from this alpha on a pixel counts as opaque

TColor32 Colour(const liq_color& c) { return 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

// A key colour that no colour of the palette has: the one asked for, or
// magenta, else the first free one of a few loud colours.
TColor32 ChooseKey(const std::vector<TColor32>& used, std::optional<TColor32> asked) {
  auto free = [&](TColor32 c) { return std::find(used.begin(), used.end(), c) == used.end(); };
  // A colour asked for is returned even when the palette has it: PrepareAvatar then moves the
  // opaque entries that equal it.
  if (asked) return *asked;
  for (TColor32 candidate : {0xFFFF00FFu, 0xFF00FF00u, 0xFF00FFFFu, 0xFFFF0080u}) {
    if (free(candidate)) return candidate;
  }
  // Each step gives another colour, 0xFF010203, then 0xFF020304, so a palette of at most 256
  // entries runs out of matches and the loop ends.
  for (TColor32 candidate = 0xFF010203u;; candidate += 0x00010101u) {
    if (free(candidate)) return candidate;
  }
}

}  // namespace

// The smaller of the two scales wins, so neither side leaves the box. With height 48 and max_width
// 512, a picture of 4000 x 3000 gives 64 x 48, and one of 3000 x 100 is held by its width and
// gives 512 x 17. The clamp lifts a side that rounds to 0: 10000 x 5 becomes 512 x 1. The source
// sides must not be zero, as they divide.
TAvatarSize AvatarSize(int source_width, int source_height, const TPrepareOptions& options) {
  const double to_height = static_cast<double>(options.height) / source_height;
  const double to_width = static_cast<double>(options.max_width) / source_width;
  const double scale = std::min(to_height, to_width);
  return {std::clamp(static_cast<int>(std::lround(source_width * scale)), 1, options.max_width),
          std::clamp(static_cast<int>(std::lround(source_height * scale)), 1, options.height)};
}

TRgbaPicture ScaledToAvatar(const TRgbaPicture& source, const TPrepareOptions& options) {
  const TAvatarSize size = AvatarSize(source.width, source.height, options);
  return Scaled(source, size.width, size.height);
}

TPrepared PrepareAvatar(const TRgbaPicture& source, const TPrepareOptions& options) {
  if (source.Empty()) throw EInvalidGraphic(Said("The picture is empty"));
  const TRgbaPicture scaled = ScaledToAvatar(source, options);
  const int width = scaled.width, height = scaled.height;
  // Rows are stored top first, so the bottom-left pixel is in row height - 1.
  const bool bottom_left_opaque = scaled.Pixel(0, height - 1)[3] >= kOpaqueAlpha;
  TPrepared prepared;
  prepared.padded = bottom_left_opaque;
  const int out_width = width + (prepared.padded ? 1 : 0);

  // The quantiser's input: opaque pixels fully opaque, the others fully
  // transparent, so that they all share one palette entry.
  std::vector<uint8_t> rgba(static_cast<size_t>(out_width) * height * 4, 0);
  // Everything starts clear and the loop below marks just the opaque pixels, so the added column
  // needs no step of its own.
  std::vector<bool> clear(static_cast<size_t>(out_width) * height, true);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = scaled.Pixel(0, y);
    for (int x = 0; x < width; ++x) {
      // Padding moves each pixel one column right: with width 3 and out_width 4, pixel (0, 1)
      // lands at 1 * 4 + 0 + 1 = 5.
      const int at = y * out_width + x + (prepared.padded ? 1 : 0);
      if (in[4 * x + 3] < kOpaqueAlpha) continue;
      std::copy_n(in + 4 * x, 3, &rgba[static_cast<size_t>(at) * 4]);
      rgba[static_cast<size_t>(at) * 4 + 3] = 255;
      clear[static_cast<size_t>(at)] = false;
    }
  }
  prepared.transparent = std::find(clear.begin(), clear.end(), true) != clear.end();

  const std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), options.colours) != LIQ_OK ||
      liq_set_speed(attr.get(), options.quantizing == TQuantizing::kQuick ? 10 : 4) != LIQ_OK) {
    throw EInvalidGraphic(Said("The colour quantiser cannot start"));
  }
  // The image refers to rgba without copying it, so that vector must outlive it and keep its
  // storage. The last argument, 0, takes the library's default gamma.
  const std::unique_ptr<liq_image, LiqDeleter> image(liq_image_create_rgba(attr.get(), rgba.data(), out_width, height, 0));
  liq_result* raw_result = nullptr;
  if (!image || liq_image_quantize(image.get(), attr.get(), &raw_result) != LIQ_OK) {
    throw EInvalidGraphic(Said("The colour quantiser failed"));
  }
  const std::unique_ptr<liq_result, LiqDeleter> result(raw_result);
  // Dithering acts during the remapping, so it has to be set before that call.
  liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);
  std::vector<uint8_t> indices(static_cast<size_t>(out_width) * height);
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK) {
    throw EInvalidGraphic(Said("The colour quantiser failed"));
  }
  // Read after the remapping, which may still adjust the palette. It belongs to result and must
  // not be used once that is freed.
  const liq_palette* palette = liq_get_palette(result.get());

  // One entry for the transparent pixels, the opaque entries for the rest:
  // a pixel the remapping put on the wrong side goes to the nearest entry
  // of its own side.
  std::vector<TColor32> colours;
  int transparent_entry = -1;
  std::vector<int> opaque_entries;
  for (unsigned i = 0; i < palette->count; ++i) {
    colours.push_back(Colour(palette->entries[i]));
    if (palette->entries[i].a < kOpaqueAlpha) {
      if (transparent_entry < 0) transparent_entry = static_cast<int>(i);
    } else {
      opaque_entries.push_back(static_cast<int>(i));
    }
  }
  // Compares squared RGB distances with the source pixel, not with the entry the remapping chose.
  // A distance of -1 means none measured yet, and a tie keeps the lower index.
  auto nearest_opaque = [&](size_t at) {
    const uint8_t* p = &rgba[at * 4];
    int best = opaque_entries.front();
    long best_distance = -1;
    for (int entry : opaque_entries) {
      const liq_color& c = palette->entries[entry];
      const long distance = (c.r - p[0]) * (c.r - p[0]) + (c.g - p[1]) * (c.g - p[1]) + (c.b - p[2]) * (c.b - p[2]);
      if (best_distance < 0 || distance < best_distance) best = entry, best_distance = distance;
    }
    return best;
  };
  for (size_t at = 0; at < indices.size(); ++at) {
    const bool on_clear = static_cast<int>(indices[at]) == transparent_entry;
    if (clear[at] && !on_clear) indices[at] = static_cast<uint8_t>(transparent_entry);
    // An opaque pixel must not keep any entry below kOpaqueAlpha, or it could vanish with the key
    // colour or take a colour meant for clear pixels.
    if (!clear[at] && (on_clear || palette->entries[indices[at]].a < kOpaqueAlpha)) {
      indices[at] = static_cast<uint8_t>(nearest_opaque(at));
    }
  }

  std::vector<TColor32> opaque_colours;
  for (int entry : opaque_entries) opaque_colours.push_back(colours[static_cast<size_t>(entry)]);
  if (transparent_entry >= 0) {
    prepared.key = ChooseKey(opaque_colours, options.background);
    colours[static_cast<size_t>(transparent_entry)] = prepared.key;
    // An opaque colour equal to the key asked for moves by the least step.
    for (int entry : opaque_entries) {
      // Flips the lowest bit of blue: 0xFFFF00FF becomes 0xFFFF00FE.
      if (colours[static_cast<size_t>(entry)] == prepared.key) colours[static_cast<size_t>(entry)] ^= 1u;
    }
  }
  prepared.colours = static_cast<int>(colours.size());

  TBitmapFormat format;
  format.width = out_width;
  format.height = height;
  format.bits_per_pixel = options.colours <= 16 ? 4 : 8;
  for (const TColor32 c : colours) {
    // A TColor32 has blue in its lowest byte, so 0xFF112233 is passed as 0x33, 0x22, 0x11.
    format.palette.push_back(TRGBQuad{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0});
  }
  const int64_t stride = BmpRowStride(out_width, format.bits_per_pixel);
  // The zero fill matters twice: bytes that pad a row stay 0, and the 4-bit case below adds its
  // halves with |=.
  std::vector<uint8_t> rows(static_cast<size_t>(stride * height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + (height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < out_width; ++x) {
      const uint8_t index = indices[static_cast<size_t>(y * out_width + x)];
      if (format.bits_per_pixel == 8) {
        row[x] = index;
      } else {
        // Two pixels share a byte, the left one in the high half: indices 3 and 5 make 0x35.
        row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
      }
    }
  }
  prepared.bitmap = TBitmap(std::move(format), std::move(rows));
  return prepared;
}
