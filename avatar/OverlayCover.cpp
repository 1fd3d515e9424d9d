#include "avatar/OverlayCover.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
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

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Some of a colour's rectangles drawn as one event, and the cut that would
// make two events of them with the smallest boxes.
struct TGroup {
  size_t colour = 0;
  std::vector<size_t> ids;  // into the colour's rectangles
  TRect box{};
  std::vector<size_t> first, second;  // the cut; empty when there is none
  int64_t gain = 0;  // what the cut saves a player, in pixels blended
  int depth = 0;     // cuts made before this one
};

// Deeper than the cuts of any picture an overlay draws need, and a bound on
// the work that pictures made to be cut one rectangle at a time cause.
constexpr int kMostCuts = 40;

TGroup MakeGroup(const std::vector<TRect>& rects, size_t colour, std::vector<size_t> ids, double scale, int depth) {
  TGroup group;
  group.colour = colour;
  group.depth = depth;
  group.box = rects[ids.front()];
  for (const size_t id : ids) group.box = Union(group.box, rects[id]);
  group.ids = std::move(ids);
  const int64_t whole = HandedOver(group.box, scale);
  // Two events cost at least two of the smallest bitmaps.
  if (group.ids.size() < 2 || depth == kMostCuts || whole - kEventCost <= 2 * int64_t{kTile} * kTile) return group;

  std::vector<size_t> order;
  std::vector<TRect> after(group.ids.size());
  for (const bool across : {false, true}) {
    order = group.ids;
    const auto middle = [&](size_t id) { return across ? rects[id].y0 + rects[id].y1 : rects[id].x0 + rects[id].x1; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return middle(a) < middle(b); });
    after.back() = rects[order.back()];
    for (size_t i = order.size() - 1; i-- > 0;) after[i] = Union(after[i + 1], rects[order[i]]);
    TRect before = rects[order.front()];
    for (size_t cut = 1; cut < order.size(); ++cut) {
      const int64_t gain = whole - kEventCost - HandedOver(before, scale) - HandedOver(after[cut], scale);
      if (gain > group.gain) {
        group.gain = gain;
        group.first.assign(order.begin(), order.begin() + static_cast<ptrdiff_t>(cut));
        group.second.assign(order.begin() + static_cast<ptrdiff_t>(cut), order.end());
      }
      before = Union(before, rects[order[cut]]);
    }
  }
  return group;
}

}  // namespace

int64_t HandedOver(const TRect& box, double scale) {
  // The renderer places the scaled edges in 64ths of a pixel; the bitmap
  // reaches from the pixel its first edge falls in to the one its last does.
  const auto tiled = [scale](int from, int to) {
    const int64_t first = std::llround(from * scale * 64) / 64;
    const int64_t last = (std::llround(to * scale * 64) + 63) / 64;
    return (last - first + 2 + kTile - 1) / kTile * kTile;
  };
  return tiled(box.x0, box.x1) * tiled(box.y0, box.y1);
}

TEventCover GroupForEvents(const TCover& cover, double scale) {
  std::vector<TGroup> done, cuts;
  for (size_t c = 0; c < cover.colours.size(); ++c) {
    if (cover.rects[c].empty()) continue;
    std::vector<size_t> ids(cover.rects[c].size());
    std::iota(ids.begin(), ids.end(), size_t{0});
    cuts.push_back(MakeGroup(cover.rects[c], c, std::move(ids), scale, 0));
  }
  while (!cuts.empty()) {
    TGroup group = std::move(cuts.back());
    cuts.pop_back();
    if (group.gain <= 0) {
      done.push_back(std::move(group));
      continue;
    }
    for (std::vector<size_t>* part : {&group.first, &group.second}) {
      cuts.push_back(MakeGroup(cover.rects[group.colour], group.colour, std::move(*part), scale, group.depth + 1));
    }
  }

  // Colour by colour in the order drawn, a colour's events top first, each
  // with its rectangles in their order.
  for (TGroup& group : done) std::sort(group.ids.begin(), group.ids.end());
  std::sort(done.begin(), done.end(), [](const TGroup& a, const TGroup& b) {
    return std::tie(a.colour, a.ids.front()) < std::tie(b.colour, b.ids.front());
  });
  TEventCover events;
  for (const TGroup& group : done) {
    TCoverEvent& event = events.events.emplace_back();
    event.colour = cover.colours[group.colour];
    for (const size_t id : group.ids) event.rects.push_back(cover.rects[group.colour][id]);
    events.handed_over += HandedOver(group.box, scale);
  }
  events.cost = static_cast<int64_t>(events.events.size()) * kEventCost + events.handed_over;
  return events;
}

TCover CoverPicture(const TBitmap& picture, TCoverKind kind) {
  if (kind == TCoverKind::kDisjoint) return Layers(picture, TRuns::kPlain);
  TCover cover = Layers(picture, TRuns::kPaintOver);
  if (cover.area > kMaxPaintPerPixel * int64_t{picture.Width()} * picture.Height()) {
    cover = Layers(picture, TRuns::kPlain);
  }
  return cover;
}
