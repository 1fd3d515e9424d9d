// Tracing a logo into smooth shapes, for an overlay that a player draws
// with curves it smooths itself instead of picture pixels: sharp at any
// size and far cheaper to play, but lossy. Meant for logos: a few flat
// colours, their soft edges left to the renderer's own smoothing.
//
// The picture's main colours are found, every pixel given the nearest of
// them, and each colour's area traced into curves (libpotrace). Colours are
// drawn largest first, each grown by a pixel under the colours drawn after
// it, so that no film shows through where two colours meet.
#pragma once

#include <string>
#include <vector>

#include "avatar/OverlayCover.h"
#include "platform/Bitmap.h"

// The most colours a picture is traced with: a logo has far fewer.
inline constexpr int kMaxTracedColours = 16;
// Shapes are drawn in quarter pixels: ASS drawings at \p3.
inline constexpr int kTraceUnitsPerPixel = 4;
// A pixel keeps its colour when no channel is off by more than this.
inline constexpr int kCloseLevels = 8;

struct TTracedShape {
  TColor32 colour = 0;
  std::string drawing;  // ASS drawing commands, in quarter picture pixels
  TRect box;            // what the drawing spans, in picture pixels
};

struct TTrace {
  std::vector<TTracedShape> shapes;  // in the order drawn
  // The share of the picture's pixels (the key colour's included) whose
  // colour the shapes keep within kCloseLevels: soft edges count as lost,
  // though a renderer's smoothing gives most of them back.
  double close = 0;
  // Whether shapes suit the picture: false for one with too many colours
  // or areas (a photo), which the exact overlay draws better.
  bool logo = true;
};

// Traces the picture, its key colour (see TBitmap::TransparentColor) left
// out. Raises ESubtitleError when the tracer runs out of memory.
TTrace TracePicture(const TBitmap& picture);
