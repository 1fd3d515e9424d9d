// How wide a script's own lines of dialogue are drawn, read from its events
// without a renderer, so that the overlay can stand beside the widest.
#pragma once

#include <cstddef>

#include "avatar/AssScript.h"

struct TLinesShown {
  double widest = 0;   // in script pixels, of the lines read
  size_t read = 0;     // lines of dialogue read
  size_t unread = 0;   // shown then but placed, sized or drawn by their own tags, so not read
  // Of the lines read: the narrowest of their widest gaps between words (a
  // run of spaces), in script pixels; a very large number when none is read.
  double narrowest_gap = 1e18;
  double line_height = 0;  // the tallest event read, its rows together, in script pixels
};

// The lines of dialogue the script shows between from and to (centiseconds,
// the end excluded), at the bottom and centred as the overlay's line is:
// events of a style aligned at the bottom centre, ours left out. A line is
// measured in Liberation Sans (Arial's widths) at its style's size, scale,
// spacing and weight, with its outline and shadow, and a tenth more for a
// font that stands in wider; wrapped lines at the width the margins leave.
// An event whose tags place, size, turn or draw it is counted unread, as is
// one of a style aligned elsewhere at the bottom.
TLinesShown LinesShown(const TAssScript& script, int from, int to);

// How many of the script's own lines shown between from and to
// (centiseconds) stand where an overlay in the corner does: aligned at the
// top for a top corner, or at the corner's side of the bottom for a bottom
// one (by their style or an \an or \a tag), or placed by \pos in the
// corner's quarter of the picture. Ours are left out.
size_t LinesInCorner(const TAssScript& script, int from, int to, bool top, bool left);
