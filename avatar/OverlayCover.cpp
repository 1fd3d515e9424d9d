#include "avatar/OverlayCover.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

enum class TRuns {
  kPlain,     // a rectangle covers one colour only
  kPaintOver  // it may run on over colours drawn after its own
};

// The colours of the picture other than the key, most frequent first, and
// each pixel's place in that order (-1 for the key).
std::pair<std::vector<TColor32>, std::vector<int>> RankColours(const std::vector<TColor32>& pixels, TColor32 key) {
  std::unordered_map<TColor32, int64_t> counts;
  for (const TColor32 pixel : pixels) {
    if (pixel != key) ++counts[pixel];
  }
  std::vector<std::pair<int64_t, TColor32>> order;
  order.reserve(counts.size());
  for (const auto& [colour, count] : counts) order.emplace_back(-count, colour);
  std::sort(order.begin(), order.end());
  std::vector<TColor32> colours;
  std::unordered_map<TColor32, int> rank;
  for (const auto& [count, colour] : order) {
    rank.emplace(colour, static_cast<int>(colours.size()));
    colours.push_back(colour);
  }
  std::vector<int> ranks(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) ranks[i] = pixels[i] == key ? -1 : rank.at(pixels[i]);
  return {std::move(colours), std::move(ranks)};
}

// The rectangles that draw the picture, colour by colour: runs along each
// row, merged down the rows while a colour's run repeats exactly.
TCover Layers(const TBitmap& picture, TRuns runs) {
  const int w = picture.Width(), h = picture.Height();
  auto [colours, ranks] = RankColours(picture.Pixels(), picture.TransparentColor());
  TCover layers;
  layers.rects.resize(colours.size());
  layers.colours = std::move(colours);

  const size_t n = layers.colours.size();
  std::vector<int> last_x(n, -1), last_row(n, -1), open_row(n, -1);
  std::vector<std::vector<size_t>> open(n);  // each colour's rectangles reaching the row above, left to right
  std::vector<std::vector<std::pair<int, int>>> row_runs(n);
  std::vector<int> touched;
  std::vector<std::pair<int, int>> lower;  // (rank, x): the nearest pixels to the left drawn earlier

  for (int y = 0; y < h; ++y) {
    const int* row = ranks.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    touched.clear();
    lower.clear();
    for (int x = 0; x < w; ++x) {
      const int r = row[x];
      while (!lower.empty() && lower.back().first >= r) lower.pop_back();
      const int barrier = lower.empty() ? -1 : lower.back().second;
      lower.emplace_back(r, x);
      if (r < 0) continue;
      const bool same_row = last_row[r] == y;
      // Painting over is allowed up to the nearest pixel drawn earlier (or
      // the key, which must stay clear).
      const bool joins = same_row && (runs == TRuns::kPlain ? last_x[r] == x - 1 : last_x[r] > barrier);
      if (!same_row) {
        row_runs[r].clear();
        touched.push_back(r);
      }
      if (joins) {
        row_runs[r].back().second = x + 1;
      } else {
        row_runs[r].emplace_back(x, x + 1);
      }
      last_x[r] = x;
      last_row[r] = y;
    }
    for (const int r : touched) {
      std::vector<TRect>& rects = layers.rects[r];
      std::vector<size_t> above;
      if (open_row[r] == y - 1) above.swap(open[r]);
      open[r].clear();
      size_t i = 0;
      for (const auto& [x0, x1] : row_runs[r]) {
        while (i < above.size() && rects[above[i]].x0 < x0) ++i;
        if (i < above.size() && rects[above[i]].x0 == x0 && rects[above[i]].x1 == x1) {
          rects[above[i]].y1 = y + 1;
          open[r].push_back(above[i++]);
        } else {
          rects.push_back({x0, y, x1, y + 1});
          open[r].push_back(rects.size() - 1);
        }
      }
      open_row[r] = y;
    }
  }
  for (const auto& rects : layers.rects) {
    for (const TRect& rect : rects) {
      layers.area += int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
    }
  }
  return layers;
}

}  // namespace

TCover CoverPicture(const TBitmap& picture) {
  TCover cover = Layers(picture, TRuns::kPaintOver);
  if (cover.area > kMaxPaintPerPixel * int64_t{picture.Width()} * picture.Height()) {
    cover = Layers(picture, TRuns::kPlain);
  }
  return cover;
}
