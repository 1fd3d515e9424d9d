#include "avatar/OverlayTrace.h"

#include <potracelib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "avatar/SubtitleFile.h"

namespace {

// Colours nearer than this to a main colour are taken for it; a colour
// this near the blend of two main colours is a soft edge between them.
constexpr int kSameColour = 32;
constexpr int kBlend = 16;
// A main colour covers at least this share of the picture's other pixels,
// and a handful of pixels: rarer colours are grain or edges.
constexpr double kMainShare = 1.0 / 500;
constexpr int64_t kMainPixels = 1;
// Shapes suit a picture whose colours they keep for this share of its
// pixels, with no more areas than this in all.
constexpr double kLogoShare = 0.75;
constexpr size_t kMaxLogoAreas = 400;

int Channel(TColor32 colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

double Distance(TColor32 a, TColor32 b) {
  double sum = 0;
  for (const int shift : {0, 8, 16}) {
    const double d = Channel(a, shift) - Channel(b, shift);
    sum += d * d;
  }
  return std::sqrt(sum);
}

// How far colour lies from the blends of a and b (not counting a and b
// themselves, nor what lies beyond them).
double BlendDistance(TColor32 colour, TColor32 a, TColor32 b) {
  double ab[3], ac[3], along = 0, length = 0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = Channel(b, 8 * i) - Channel(a, 8 * i);
    ac[i] = Channel(colour, 8 * i) - Channel(a, 8 * i);
    along += ab[i] * ac[i];
    length += ab[i] * ab[i];
  }
  if (length == 0) return INFINITY;
  const double t = along / length;
  if (t < 0.05 || t > 0.95) return INFINITY;
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += (ac[i] - t * ab[i]) * (ac[i] - t * ab[i]);
  return std::sqrt(sum);
}

bool Close(TColor32 a, TColor32 b) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > kCloseLevels) return false;
  }
  return true;
}

// The main colours, most frequent first: each frequent enough, and neither
// near one found before nor a blend of two of them.
std::vector<TColor32> MainColours(const std::vector<std::pair<TColor32, int64_t>>& counts, int64_t pixels) {
  const int64_t least = std::max(kMainPixels, static_cast<int64_t>(std::ceil(static_cast<double>(pixels) * kMainShare)));
  std::vector<TColor32> main;
  for (const auto& [colour, count] : counts) {
    if (count < least || main.size() == kMaxTracedColours) break;
    bool taken = false;
    for (size_t i = 0; i < main.size() && !taken; ++i) {
      taken = Distance(colour, main[i]) < kSameColour;
      for (size_t j = 0; j < i && !taken; ++j) taken = BlendDistance(colour, main[j], main[i]) < kBlend;
    }
    if (!taken) main.push_back(colour);
  }
  // A picture of colours each too rare to count keeps its most frequent.
  if (main.empty() && !counts.empty()) main.push_back(counts.front().first);
  return main;
}

struct TStateFree {
  void operator()(potrace_state_t* state) const { potrace_state_free(state); }
};
struct TParamFree {
  void operator()(potrace_param_t* param) const { potrace_param_free(param); }
};

// The tracer's bitmap of the pixels where inside is set, row y at y.
class TMask {
 public:
  TMask(int width, int height) : bitmap_{width, height, 0, nullptr} {
    bitmap_.dy = (width + kBits - 1) / kBits;
    words_.assign(static_cast<size_t>(bitmap_.dy) * static_cast<size_t>(height), 0);
  }
  void Set(int x, int y) {
    words_[static_cast<size_t>(y) * static_cast<size_t>(bitmap_.dy) + static_cast<size_t>(x / kBits)] |=
        potrace_word{1} << (kBits - 1 - x % kBits);
  }
  // The words where they stand now: a mask may have been moved.
  const potrace_bitmap_t* Bitmap() {
    bitmap_.map = words_.data();
    return &bitmap_;
  }

 private:
  static constexpr int kBits = static_cast<int>(sizeof(potrace_word) * CHAR_BIT);
  potrace_bitmap_t bitmap_;
  std::vector<potrace_word> words_;
};

// Writes the tracer's paths as ASS drawing commands in quarter pixels, held
// inside the picture, a command's letter left out where it repeats.
class TDrawingWriter {
 public:
  TDrawingWriter(int width, int height) : width_(width), height_(height) {}

  void Path(const potrace_curve_t& curve) {
    if (curve.n == 0) return;
    Command('m');
    Point(curve.c[curve.n - 1][2]);
    for (int i = 0; i < curve.n; ++i) {
      if (curve.tag[i] == POTRACE_CORNER) {
        Command('l');
        Point(curve.c[i][1]);
        Point(curve.c[i][2]);
      } else {
        Command('b');
        for (int k = 0; k < 3; ++k) Point(curve.c[i][k]);
      }
    }
  }

  std::string Take() { return std::move(text_); }
  TRect Box() const {
    const int u = kTraceUnitsPerPixel;
    return {min_x_ / u, min_y_ / u, (max_x_ + u - 1) / u, (max_y_ + u - 1) / u};
  }
  size_t Areas() const { return areas_; }

 private:
  void Command(char letter) {
    if (letter == 'm') ++areas_;
    if (letter == last_ && letter != 'm') return;
    if (!text_.empty()) text_ += ' ';
    text_ += letter;
    last_ = letter;
  }
  void Point(const potrace_dpoint_t& point) {
    const int u = kTraceUnitsPerPixel;
    const int x = std::clamp(static_cast<int>(std::lround(point.x * u)), 0, width_ * u);
    const int y = std::clamp(static_cast<int>(std::lround(point.y * u)), 0, height_ * u);
    min_x_ = std::min(min_x_, x), max_x_ = std::max(max_x_, x);
    min_y_ = std::min(min_y_, y), max_y_ = std::max(max_y_, y);
    for (const int value : {x, y}) {
      char digits[16];
      text_ += ' ';
      text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
  }

  int width_, height_;
  std::string text_;
  char last_ = 0;
  int min_x_ = INT_MAX, min_y_ = INT_MAX, max_x_ = 0, max_y_ = 0;
  size_t areas_ = 0;
};

// The pixels given colour, and those next to them given a colour drawn
// after it (a higher rank): drawn under that colour's edge, so that no
// film shows through where the two meet. assigned holds each pixel's main
// colour, -1 for the key colour.
TMask GrownMask(const std::vector<int>& assigned, int width, int height, int colour, const std::vector<int>& rank) {
  const auto at = [&](int x, int y) { return assigned[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; };
  const auto next_to_colour = [&](int x, int y) {
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
      for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
        if (at(nx, ny) == colour) return true;
      }
    }
    return false;
  };
  TMask mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int own = at(x, y);
      if (own == colour || (own >= 0 && rank[static_cast<size_t>(own)] > rank[static_cast<size_t>(colour)] &&
                            next_to_colour(x, y))) {
        mask.Set(x, y);
      }
    }
  }
  return mask;
}

}  // namespace

TTrace TracePicture(const TBitmap& picture) {
  TTrace trace;
  const int width = picture.Width(), height = picture.Height();
  const std::vector<TColor32>& pixels = picture.Pixels();
  const TColor32 key = picture.TransparentColor();

  std::unordered_map<TColor32, int64_t> histogram;
  for (const TColor32 pixel : pixels) {
    if (pixel != key) ++histogram[pixel];
  }
  std::vector<std::pair<TColor32, int64_t>> counts(histogram.begin(), histogram.end());
  std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  int64_t opaque = 0;
  for (const auto& entry : counts) opaque += entry.second;
  const std::vector<TColor32> main = MainColours(counts, opaque);

  // Each pixel's main colour (its index; -1 for the key colour), found once a colour.
  std::unordered_map<TColor32, int> nearest;
  for (const auto& entry : counts) {
    int best = 0;
    for (size_t i = 1; i < main.size(); ++i) {
      if (Distance(entry.first, main[i]) < Distance(entry.first, main[best])) best = static_cast<int>(i);
    }
    nearest[entry.first] = best;
  }
  std::vector<int> assigned(pixels.size(), -1);
  std::vector<int64_t> area(main.size());
  int64_t close = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == key) {
      ++close;
      continue;
    }
    assigned[i] = nearest[pixels[i]];
    ++area[static_cast<size_t>(assigned[i])];
    if (Close(pixels[i], main[static_cast<size_t>(assigned[i])])) ++close;
  }
  trace.close = pixels.empty() ? 1 : static_cast<double>(close) / static_cast<double>(pixels.size());

  // Largest first, below the others.
  std::vector<int> order(main.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area[a] > area[b]; });
  std::vector<int> rank(main.size());
  for (size_t i = 0; i < order.size(); ++i) rank[static_cast<size_t>(order[i])] = static_cast<int>(i);

  const std::unique_ptr<potrace_param_t, TParamFree> param(potrace_param_default());
  if (!param) throw ESubtitleError(Said("the picture could not be traced: out of memory"));
  param->turdsize = 0;  // a logo's dot of a pixel or two is part of it
  size_t areas = 0;
  for (const int colour : order) {
    TMask mask = GrownMask(assigned, width, height, colour, rank);
    const std::unique_ptr<potrace_state_t, TStateFree> state(potrace_trace(param.get(), mask.Bitmap()));
    if (!state || state->status != POTRACE_STATUS_OK) {
      throw ESubtitleError(Said("the picture could not be traced: out of memory"));
    }
    TDrawingWriter writer(width, height);
    for (const potrace_path_t* path = state->plist; path; path = path->next) writer.Path(path->curve);
    areas += writer.Areas();
    TTracedShape shape{main[static_cast<size_t>(colour)], writer.Take(), writer.Box()};
    if (!shape.drawing.empty()) trace.shapes.push_back(std::move(shape));
  }
  trace.logo = trace.close >= kLogoShare && areas <= kMaxLogoAreas;
  return trace;
}
