// Cutting a picture into rectangles, colour by colour, for an overlay that
// draws them as vector shapes, and the rectangles into the events that cost
// a player least. Colours are drawn most frequent first, and a colour's
// rectangles may run on over pixels of colours drawn after it, which paint
// over them: that keeps the rectangles few. The key colour is never
// covered, so the film shows through.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

// A colour's rectangles may paint over pixels drawn after them, but no more
// than this many times the picture's area in all: a reader repaints it.
inline constexpr int64_t kMaxPaintPerPixel = 16;

struct TRect {
  int x0, y0, x1, y1;  // picture pixels, ends excluded
  bool operator==(const TRect&) const = default;
};

struct TCover {
  std::vector<TColor32> colours;          // most frequent first, the order they are drawn in
  std::vector<std::vector<TRect>> rects;  // for each colour
  int64_t area = 0;                       // painted, in pixels
};

// The rectangles that draw the picture (its transparent colour left out):
// runs along each row, merged down the rows while a colour's run repeats
// exactly, running on over later colours unless that would paint more than
// kMaxPaintPerPixel times the picture. Each pixel is in one rectangle of
// its own colour.
// With kDisjoint, no rectangle runs on over another colour's pixels: every
// pixel is painted exactly once, as a faded overlay needs.
enum class TCoverKind { kStacked, kDisjoint };
TCover CoverPicture(const TBitmap& picture, TCoverKind kind = TCoverKind::kStacked);

// What an event costs a player each frame it is shown, in pixels blended.
// libass renders every event anew each frame, at about the cost of blending
// kEventCost pixels, and hands over its bitmap as the drawing's box, a pixel
// wider on each side and rounded up to whole tiles of kTile pixels; a player
// blends all of it, the clear pixels too. The figures are overlay_cost_bench's.
inline constexpr int64_t kEventCost = 500;
inline constexpr int kTile = 16;
// One line of dialogue costs as much (Liberation Sans 54, outline 2,
// shadow 1, on a 1920 x 1080 frame): the measure of an overlay's cost.
inline constexpr int64_t kLineCost = 180'000;

// The pixels handed over for an event whose drawing spans box (in picture
// pixels), drawn at scale script pixels per picture pixel from a whole
// script pixel.
int64_t HandedOver(const TRect& box, double scale);

struct TCoverEvent {
  TColor32 colour = 0;
  std::vector<TRect> rects;
};
struct TEventCover {
  std::vector<TCoverEvent> events;  // in the order drawn
  int64_t handed_over = 0;          // the events' bitmaps, in pixels
  int64_t cost = 0;                 // to a player each frame, in pixels blended
};

// The cover's rectangles as events: each colour's in one event, then each
// event cut into two, and those again, as long as the cut that leaves the
// smallest boxes saves a player more than the event it adds costs. Colours
// keep their order, a colour's events come top first, and each keeps its
// rectangles' order.
TEventCover GroupForEvents(const TCover& cover, double scale);
