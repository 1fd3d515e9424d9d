#include "prepare/Scale.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Exception.h"

namespace {

// Each sRGB number's light, 0 to 65535: round(65535 * ((c / 255 + 0.055) /
// 1.055) ^ 2.4), or c / 255 / 12.92 at the dark end. Written out rather
// than computed, so that no system's pow can move a value by one.
constexpr std::array<uint16_t, 256> kLinear = {
        0,    20,    40,    60,    80,    99,   119,   139,   159,   179,   199,   219,   241,   264,   288,   313,
      340,   367,   396,   427,   458,   491,   526,   562,   599,   637,   677,   718,   761,   805,   851,   898,
      947,   997,  1048,  1101,  1156,  1212,  1270,  1330,  1391,  1453,  1517,  1583,  1651,  1720,  1790,  1863,
     1937,  2013,  2090,  2170,  2250,  2333,  2418,  2504,  2592,  2681,  2773,  2866,  2961,  3058,  3157,  3258,
     3360,  3464,  3570,  3678,  3788,  3900,  4014,  4129,  4247,  4366,  4488,  4611,  4736,  4864,  4993,  5124,
     5257,  5392,  5530,  5669,  5810,  5953,  6099,  6246,  6395,  6547,  6700,  6856,  7014,  7174,  7335,  7500,
     7666,  7834,  8004,  8177,  8352,  8528,  8708,  8889,  9072,  9258,  9445,  9635,  9828, 10022, 10219, 10417,
    10619, 10822, 11028, 11235, 11446, 11658, 11873, 12090, 12309, 12530, 12754, 12980, 13209, 13440, 13673, 13909,
    14146, 14387, 14629, 14874, 15122, 15371, 15623, 15878, 16135, 16394, 16656, 16920, 17187, 17456, 17727, 18001,
    18277, 18556, 18837, 19121, 19407, 19696, 19987, 20281, 20577, 20876, 21177, 21481, 21787, 22096, 22407, 22721,
    23038, 23357, 23678, 24002, 24329, 24658, 24990, 25325, 25662, 26001, 26344, 26688, 27036, 27386, 27739, 28094,
    28452, 28813, 29176, 29542, 29911, 30282, 30656, 31033, 31412, 31794, 32179, 32567, 32957, 33350, 33745, 34143,
    34544, 34948, 35355, 35764, 36176, 36591, 37008, 37429, 37852, 38278, 38706, 39138, 39572, 40009, 40449, 40891,
    41337, 41785, 42236, 42690, 43147, 43606, 44069, 44534, 45002, 45473, 45947, 46423, 46903, 47385, 47871, 48359,
    48850, 49344, 49841, 50341, 50844, 51349, 51858, 52369, 52884, 53401, 53921, 54445, 54971, 55500, 56032, 56567,
    57105, 57646, 58190, 58737, 59287, 59840, 60396, 60955, 61517, 62082, 62650, 63221, 63795, 64372, 64952, 65535,
};

// The sRGB number whose light is nearest: the first whose midpoint with the
// next one lies above the light.
uint8_t ToSrgb(uint32_t light) {
  int low = 0, high = 255;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (light * 2 <= uint32_t{kLinear[middle]} + kLinear[middle + 1]) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<uint8_t>(low);
}

// How many source pixels each way are averaged into one before the filter:
// enough that the picture stays at least twice the size asked for,
// where a box average is as good as the filter and far cheaper.
int BoxOf(int from, int to) { return std::max(1, from / (2 * to)); }

// The picture in linear light with alpha multiplied in, 16 bits a channel,
// each box x by y averaged into one pixel (boxes at the right and bottom
// edges may be smaller).
std::vector<uint16_t> LinearBoxed(const TRgbaPicture& source, int box_x, int box_y, int& width, int& height) {
  width = (source.width + box_x - 1) / box_x;
  height = (source.height + box_y - 1) / box_y;
  std::vector<uint16_t> out(static_cast<size_t>(width) * height * 4);
  // Sums of light times alpha (0 to 65535 x 255) and of alpha, per channel.
  std::vector<uint64_t> sums(static_cast<size_t>(width) * 4);
  for (int out_y = 0; out_y < height; ++out_y) {
    std::fill(sums.begin(), sums.end(), 0);
    const int first = out_y * box_y, last = std::min(source.height, first + box_y);
    for (int y = first; y < last; ++y) {
      const uint8_t* in = source.Pixel(0, y);
      for (int x = 0, out_x = 0; x < source.width; ++out_x) {
        // One box's row at a time; its sums fit 64 bits for any picture read.
        uint64_t red = 0, green = 0, blue = 0, alphas = 0;
        for (const int end = std::min(source.width, x + box_x); x < end; ++x, in += 4) {
          const uint32_t alpha = in[3];
          red += uint32_t{kLinear[in[0]]} * alpha;
          green += uint32_t{kLinear[in[1]]} * alpha;
          blue += uint32_t{kLinear[in[2]]} * alpha;
          alphas += alpha;
        }
        uint64_t* sum = &sums[static_cast<size_t>(out_x) * 4];
        sum[0] += red;
        sum[1] += green;
        sum[2] += blue;
        sum[3] += alphas;
      }
    }
    uint16_t* row = &out[static_cast<size_t>(out_y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const uint64_t count = static_cast<uint64_t>(std::min(box_x, source.width - x * box_x)) * (last - first);
      const uint64_t* sum = &sums[static_cast<size_t>(x) * 4];
      for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<uint16_t>((sum[c] + count * 255 / 2) / (count * 255));
      row[x * 4 + 3] = static_cast<uint16_t>((sum[3] * 257 + count / 2) / count);
    }
  }
  return out;
}

}  // namespace

TRgbaPicture Scaled(const TRgbaPicture& source, int width, int height) {
  if (source.width == width && source.height == height) return source;
  int boxed_width = 0, boxed_height = 0;
  const std::vector<uint16_t> boxed =
      LinearBoxed(source, BoxOf(source.width, width), BoxOf(source.height, height), boxed_width, boxed_height);
  std::vector<uint16_t> filtered(static_cast<size_t>(width) * height * 4);
  constexpr int kChannels = 4, kAlpha = 3;
  const int done = stbir_resize_uint16_generic(
      boxed.data(), boxed_width, boxed_height, boxed_width * 4 * 2, filtered.data(), width, height, width * 4 * 2,
      kChannels, kAlpha, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
      STBIR_COLORSPACE_LINEAR, nullptr);
  if (!done) throw EOutOfMemory();

  TRgbaPicture scaled{width, height, std::vector<uint8_t>(filtered.size())};
  for (size_t at = 0; at < filtered.size(); at += 4) {
    const uint32_t alpha = filtered[at + 3];
    if (alpha == 0) continue;
    for (int c = 0; c < 3; ++c) {
      // The filter may overshoot a little beside an edge.
      const uint32_t light = std::min<uint32_t>(65535, (uint32_t{filtered[at + c]} * 65535 + alpha / 2) / alpha);
      scaled.pixels[at + c] = ToSrgb(light);
    }
    scaled.pixels[at + 3] = static_cast<uint8_t>((alpha + 128) / 257);
  }
  return scaled;
}
