// Cutting pictures into the rectangles an overlay draws.
#include "avatar/OverlayCover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

constexpr TColor32 K = 0xFFFF00FF;  // the key colour: the bottom-left pixel of each picture below
constexpr TColor32 R = 0xFFFF0000, B = 0xFF0000FF, G = 0xFF00FF00;

// Paints the cover's rectangles in its order on a canvas of the key colour.
std::vector<TColor32> Painted(const TCover& cover, int width, int height) {
  std::vector<TColor32> canvas(static_cast<size_t>(width) * height, K);
  for (size_t c = 0; c < cover.colours.size(); ++c) {
    for (const TRect& r : cover.rects[c]) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) canvas[static_cast<size_t>(y) * width + x] = cover.colours[c];
      }
    }
  }
  return canvas;
}

TEST(OverlayCover, TinyPicturesAreDrawnExactlyWithFewRectangles) {
  const struct {
    const char* what;
    int width, height;
    std::vector<TColor32> pixels;
    std::vector<TColor32> colours;          // in the order drawn
    std::vector<std::vector<TRect>> rects;  // for each colour
  } rows[] = {
      {"one colour but the key corner", 3, 2, {R, R, R, K, R, R}, {R}, {{{0, 0, 3, 1}, {1, 1, 3, 2}}}},
      {"a dot on a field: the field runs on under it", 3, 3, {R, R, R, R, B, R, K, R, R}, {R, B},
       {{{0, 0, 3, 2}, {1, 2, 3, 3}}, {{1, 1, 2, 2}}}},
      {"a frame around a hole: nothing covers the key", 4, 4,
       {G, G, G, G, G, K, K, G, G, K, K, G, K, G, G, G}, {G},
       {{{0, 0, 4, 1}, {0, 1, 1, 3}, {3, 1, 4, 3}, {1, 3, 4, 4}}}},
      {"stripes of equal rows merge down", 2, 4, {R, R, R, R, B, B, K, B}, {R, B},
       {{{0, 0, 2, 2}}, {{0, 2, 2, 3}, {1, 3, 2, 4}}}},
      {"only the key: nothing is drawn", 2, 1, {K, K}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TBitmap picture = TransparentBitmap24(row.width, row.height, row.pixels);
    ASSERT_EQ(picture.TransparentColor(), K);
    const TCover cover = CoverPicture(picture);
    EXPECT_EQ(cover.colours, row.colours);
    EXPECT_EQ(cover.rects, row.rects);
    EXPECT_EQ(Painted(cover, row.width, row.height), row.pixels);
  }
}

// Grain costs a rectangle per pixel or two; running on over later colours
// is given up before it paints the picture over many times.
TEST(OverlayCover, NoiseStaysExactAndWithinThePaintLimit) {
  std::vector<TColor32> noise;
  uint32_t state = 12345;
  for (int i = 0; i < 64 * 48; ++i) {
    state = state * 1103515245u + 12345u;
    const TColor32 colours[] = {R, G, B, 0xFF808080, K};
    noise.push_back(colours[(state >> 16) % 5]);
  }
  noise[static_cast<size_t>(47) * 64] = K;
  const TCover cover = CoverPicture(TransparentBitmap24(64, 48, noise));
  EXPECT_EQ(Painted(cover, 64, 48), noise);
  EXPECT_LE(cover.area, kMaxPaintPerPixel * 64 * 48);
}

}  // namespace
