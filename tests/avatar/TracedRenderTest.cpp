// An overlay in smooth shapes as libass draws it, against the picture
// scaled smoothly: close to it at every size, and never beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "support/AssRender.h"
#include "support/TestFiles.h"

namespace {

constexpr TColor32 kKey = 0xFFFF00FFu;

// A picture drawn by a function giving, for a point, the colour there (kKey
// outside the logo): with soft, the average of 4 x 4 points a pixel, as a
// logo drawn with smooth edges is; else the pixel's centre alone.
TBitmap Drawn(int width, int height, bool soft, const std::function<TColor32(double, double)>& colour_at) {
  std::vector<TColor32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int samples = soft ? 4 : 1;
      double sum[3] = {0, 0, 0};
      int inside = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const TColor32 c = colour_at(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
          if (c == kKey) continue;
          ++inside;
          for (int i = 0; i < 3; ++i) sum[i] += (c >> (16 - 8 * i)) & 0xFF;
        }
      }
      // Mostly outside: the key, as the avatar maker leaves it.
      TColor32 pixel = kKey;
      if (inside * 2 > samples * samples) {
        pixel = 0xFF000000u;
        for (int i = 0; i < 3; ++i) pixel |= static_cast<TColor32>(std::lround(sum[i] / inside)) << (16 - 8 * i);
      }
      pixels[static_cast<size_t>(y) * width + x] = pixel;
    }
  }
  pixels[static_cast<size_t>(height - 1) * width] = kKey;  // where a player looks for the key
  return TransparentBitmap24(width, height, pixels);
}

double Distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// Four flat colours: a rounded plate, a disc and a bar on it, a dot.
TColor32 FourColours(double x, double y) {
  if (Distance(x, y, 30, 30) < 16) return 0xFFD02828u;
  if (x > 60 && x < 104 && y > 22 && y < 38) return 0xFF2850D0u;
  if (Distance(x, y, 112, 12) < 5) return 0xFF30B040u;
  const double dx = std::max({0.0, 10 - x, x - 110}), dy = std::max({0.0, 10 - y, y - 50});
  if (x > 2 && x < 118 && y > 2 && y < 58 && std::hypot(dx, dy) < 8) return 0xFFF0E0C0u;
  return kKey;
}

// Letters' kind of holes: rings whose middles show the film.
TColor32 Holes(double x, double y) {
  for (const double cx : {20.0, 60.0, 100.0}) {
    const double d = Distance(x, y, cx, 30);
    if (d < 17 && d > 8) return cx == 60 ? 0xFF20A0E0u : 0xFFE0A020u;
  }
  return kKey;
}

// A thin outline: a circle two pixels wide, and a square's edge.
TColor32 Outline(double x, double y) {
  const double d = Distance(x, y, 30, 30);
  if (d < 24 && d > 22) return 0xFFF0F0F0u;
  const bool in_square = x > 70 && x < 110 && y > 10 && y < 50, in_middle = x > 72 && x < 108 && y > 12 && y < 48;
  if (in_square && !in_middle) return 0xFFF0C030u;
  return kKey;
}

// The picture at a point of the frame, scaled smoothly (bilinearly) by
// scale from (left, top), its key colour as the black frame.
void Smooth(const TBitmap& picture, int scale, int left, int top, int fx, int fy, double out[3]) {
  const std::vector<TColor32>& pixels = picture.Pixels();
  const double px = (fx - left + 0.5) / scale - 0.5, py = (fy - top + 0.5) / scale - 0.5;
  const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
  const double tx = px - x0, ty = py - y0;
  for (int c = 0; c < 3; ++c) out[c] = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const int x = std::clamp(x0 + i, 0, picture.Width() - 1), y = std::clamp(y0 + j, 0, picture.Height() - 1);
      const TColor32 p = pixels[static_cast<size_t>(y) * picture.Width() + x];
      const double weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      if (p == kKey) continue;
      for (int c = 0; c < 3; ++c) out[c] += weight * ((p >> (16 - 8 * c)) & 0xFF);
    }
  }
}

// Whether the picture's pixel at (x, y) and all eight round it are the key.
bool DeepInKey(const TBitmap& picture, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= picture.Width() || ny >= picture.Height()) continue;
      if (picture.Pixels()[static_cast<size_t>(ny) * picture.Width() + nx] != kKey) return false;
    }
  }
  return true;
}

TEST(TracedRender, ShapesComeCloseToThePictureAtEverySizeAndStayInItsBox) {
  const struct {
    const char* what;
    TBitmap picture;
    size_t colours;  // a shape each: soft edges make no colours of their own
  } pictures[] = {
      {"four flat colours", Drawn(120, 60, false, FourColours), 4},
      {"four colours with soft edges", Drawn(120, 60, true, FourColours), 4},
      {"a logo with holes", Drawn(120, 60, true, Holes), 2},
      {"a thin outline", Drawn(120, 60, true, Outline), 2},
  };
  for (const auto& [what, picture, colours] : pictures) {
    for (const int scale : {1, 2, 4}) {
      SCOPED_TRACE(std::string(what) + " at scale " + std::to_string(scale));
      TOverlayOptions options;
      options.shapes = TOverlayShapes::kTraced;
      options.height = picture.Height() * scale;
      options.position = TPosition::kCenter;
      const TOverlayResult result = OverlayScript(picture, options);
      std::smatch placed;
      ASSERT_TRUE(std::regex_search(result.script, placed, std::regex(R"(traced\}\{\\an7\\pos\((\d+),(\d+)\)\\fscx(\d+)\\)")));
      ASSERT_EQ(std::stoi(placed[3]), scale * 100);
      EXPECT_EQ(result.events_added, colours + 1);  // and the picture's one comment line
      const int left = std::stoi(placed[1]), top = std::stoi(placed[2]);
      const int right = left + picture.Width() * scale, bottom = top + picture.Height() * scale;
      const TCanvas canvas = Render(result.script, 1920, 1080, 1000);
      const int box_width = right - left, box_height = bottom - top;
      std::vector<std::array<double, 3>> smooth(static_cast<size_t>(box_width) * box_height);
      for (int y = 0; y < box_height; ++y) {
        for (int x = 0; x < box_width; ++x) Smooth(picture, scale, left, top, left + x, top + y, smooth[y * box_width + x].data());
      }
      // An edge may fall up to half a picture pixel from where smooth
      // scaling puts it, and the renderer's own smoothing blends the colours
      // on its two sides: a pixel is close when it is within 8 levels of a
      // blend of two colours the smooth picture has that near.
      const int reach = (scale + 1) / 2;
      const auto close_to = [&](const uint8_t* got, int bx, int by) {
        std::vector<const std::array<double, 3>*> near;
        for (int dy = -reach; dy <= reach; ++dy) {
          for (int dx = -reach; dx <= reach; ++dx) {
            const int x = bx + dx, y = by + dy;
            if (x >= 0 && y >= 0 && x < box_width && y < box_height) near.push_back(&smooth[static_cast<size_t>(y) * box_width + x]);
          }
        }
        for (size_t i = 0; i < near.size(); ++i) {
          for (size_t j = i; j < near.size(); ++j) {
            const std::array<double, 3>&a = *near[i], &b = *near[j];
            double along = 0, length = 0;
            for (int c = 0; c < 3; ++c) {
              along += (got[c] - a[c]) * (b[c] - a[c]);
              length += (b[c] - a[c]) * (b[c] - a[c]);
            }
            const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
            int off = 0;
            for (int c = 0; c < 3; ++c) off = std::max(off, static_cast<int>(std::abs(got[c] - (a[c] + t * (b[c] - a[c]))) + 0.5));
            if (off <= 8) return true;
          }
        }
        return false;
      };
      int64_t close = 0, in_box = 0;
      int worst_outside = 0, worst_in_key = 0;
      for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
          const uint8_t* got = canvas.At(x, y);
          const int ink = std::max({got[0], got[1], got[2]});
          if (x < left || x >= right || y < top || y >= bottom) {
            worst_outside = std::max(worst_outside, ink);
            continue;
          }
          ++in_box;
          close += close_to(got, x - left, y - top);
          if (DeepInKey(picture, (x - left) / scale, (y - top) / scale)) worst_in_key = std::max(worst_in_key, ink);
        }
      }
      EXPECT_GE(static_cast<double>(close) / static_cast<double>(in_box), 0.95);
      EXPECT_EQ(worst_outside, 0);
      EXPECT_EQ(worst_in_key, 0);
    }
  }
}

}  // namespace
