// Cutting pictures into the rectangles an overlay draws.
#include "avatar/OverlayCover.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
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

// libass's bitmaps: the drawing's box a pixel wider each side, in whole
// tiles of 16.
TEST(OverlayCover, TheAreaHandedOverIsTheBoxInWholeTiles) {
  const struct {
    TRect box;
    double scale;
    int64_t handed_over;
  } rows[] = {
      {{0, 0, 1, 1}, 1, 16 * 16},        {{0, 0, 8, 8}, 1, 16 * 16},     {{3, 5, 19, 21}, 1, 32 * 32},
      {{0, 0, 32, 1}, 1, 48 * 16},       {{0, 0, 7, 7}, 2, 16 * 16},     {{0, 0, 8, 8}, 2, 32 * 32},
      {{0, 0, 3, 1}, 1.5, 16 * 16},      {{0, 0, 10, 1}, 1.5, 32 * 16},  {{0, 0, 100, 48}, 2.25, 240 * 112},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(HandedOver(row.box, row.scale), row.handed_over)
        << row.box.x1 - row.box.x0 << " x " << row.box.y1 - row.box.y0 << " at " << row.scale;
  }
}

// A colour's rectangles share an event while they lie close, and are drawn
// as events of their own where the box saved is worth more than an event.
TEST(OverlayCover, RectanglesFarApartBecomeEventsOfTheirOwn) {
  const TRect a{0, 0, 1, 1}, near{10, 0, 11, 1}, far{100, 0, 101, 1}, below{0, 60, 1, 61};
  const struct {
    const char* what;
    std::vector<TRect> rects;
    double scale;
    std::vector<std::vector<TRect>> events;
  } rows[] = {
      {"one rectangle", {a}, 4, {{a}}},
      {"close: one tile holds both", {a, near}, 1, {{a, near}}},
      {"far apart in a row", {a, far}, 1, {{a}, {far}}},
      {"far apart in a column", {a, below}, 1, {{a}, {below}}},
      {"close, but far at a larger scale", {a, near}, 8, {{a}, {near}}},
      {"two close and one far: the close share", {a, near, far}, 1, {{a, near}, {far}}},
      {"three corners", {a, far, below}, 1, {{a}, {far}, {below}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TCover cover{{R}, {row.rects}, 0};
    const TEventCover events = GroupForEvents(cover, row.scale);
    std::vector<std::vector<TRect>> got;
    int64_t handed_over = 0;
    for (const TCoverEvent& event : events.events) {
      EXPECT_EQ(event.colour, R);
      got.push_back(event.rects);
      TRect box = event.rects.front();
      for (const TRect& r : event.rects) {
        box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1), std::max(box.y1, r.y1)};
      }
      handed_over += HandedOver(box, row.scale);
    }
    EXPECT_EQ(got, row.events);
    EXPECT_EQ(events.handed_over, handed_over);
    EXPECT_EQ(events.cost, handed_over + static_cast<int64_t>(got.size()) * kEventCost);
  }
}

// On pictures of random colours and keys, at several scales: painted event
// by event, the events give the picture back; every pixel but the key's is
// painted exactly once in its own colour and never by a colour drawn after
// it; colours come in the cover's order, each colour's events together.
TEST(OverlayCover, EventsPaintEveryPixelOnceInItsColour) {
  std::mt19937 random(20261219);
  for (int trial = 0; trial < 200; ++trial) {
    const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 40);
    const int colours = 1 + static_cast<int>(random() % 30);
    const int key_share = static_cast<int>(random() % 4);  // of eight
    std::vector<TColor32> pixels(static_cast<size_t>(w) * h);
    // Patches of colour with grain, as pictures have, so that rectangles both
    // run on and split.
    const int patch = 1 + static_cast<int>(random() % 12);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t base = static_cast<uint32_t>((x / patch) * 7 + (y / patch) * 13);
        const uint32_t pick = random() % 8 < 6 ? base : static_cast<uint32_t>(random());
        pixels[static_cast<size_t>(y) * w + x] =
            static_cast<int>(random() % 8) < key_share ? K : 0xFF000000u | (pick % colours) * 0x050301u;
      }
    }
    pixels[static_cast<size_t>(h - 1) * w] = K;
    const TBitmap picture = TransparentBitmap24(w, h, pixels);
    const double scale = std::vector<double>{1, 2, 3.5, 8}[random() % 4];
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(colours) +
                 " colours, scale " + std::to_string(scale) + ", trial " + std::to_string(trial));
    const TCover cover = CoverPicture(picture);
    const TEventCover events = GroupForEvents(cover, scale);

    std::map<TColor32, int> rank;
    for (size_t c = 0; c < cover.colours.size(); ++c) rank[cover.colours[c]] = static_cast<int>(c);
    std::vector<TColor32> canvas(pixels.size(), K);
    std::vector<int> own(pixels.size());
    std::map<TColor32, size_t> rects_of;
    int last_rank = -1;
    for (const TCoverEvent& event : events.events) {
      ASSERT_FALSE(event.rects.empty());
      const int r = rank.at(event.colour);
      EXPECT_GE(r, last_rank) << "colours out of order";
      last_rank = r;
      rects_of[event.colour] += event.rects.size();
      for (const TRect& rect : event.rects) {
        for (int y = rect.y0; y < rect.y1; ++y) {
          for (int x = rect.x0; x < rect.x1; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            ASSERT_NE(pixels[i], K) << "the key is covered at " << x << ", " << y;
            ASSERT_LE(r, rank.at(pixels[i])) << "a later colour paints over " << x << ", " << y;
            canvas[i] = event.colour;
            own[i] += event.colour == pixels[i];
          }
        }
      }
    }
    ASSERT_EQ(canvas, pixels);
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(own[i], pixels[i] == K ? 0 : 1) << "pixel " << i % w << ", " << i / w;
    }
    for (size_t c = 0; c < cover.colours.size(); ++c) EXPECT_EQ(rects_of[cover.colours[c]], cover.rects[c].size());
  }
}

}  // namespace
