// Cutting a picture into rectangles, colour by colour, for an overlay that
// draws each colour as one vector shape. Colours are drawn most frequent
// first, and a colour's rectangles may run on over pixels of colours drawn
// after it, which paint over them: that keeps the rectangles few. The key
// colour is never covered, so the film shows through.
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
// kMaxPaintPerPixel times the picture.
TCover CoverPicture(const TBitmap& picture);
