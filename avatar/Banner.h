// The preview banner's layout: where its sample text and the copies of the
// avatar stand. The window and the page draw the banner from this one
// layout, each measuring the text in its own font.
#pragma once

#include <vector>

#include "avatar/Position.h"

// The window's banner, and the page's where there is room.
inline constexpr int kBannerWidth = 495;
inline constexpr int kBannerHeight = 71;
// The sample text: Arial (or its substitute) of this size, white.
inline constexpr int kBannerFontPoints = 14;
// Between the text and a copy of the avatar beside it.
inline constexpr int kBannerGap = 10;

struct TBannerLayout {
  int text_left = 0;               // L = (W - tw) div 2
  int text_top = 0;                // the top of the text's line
  int avatar_top = 0;              // (H - h) div 2
  std::vector<int> avatar_lefts;   // one for each copy: L - w - 10, W - L + 10, W div 2 - w div 2
};

// The layout of a banner of width x height whose sample text is text_width
// wide, with an avatar of avatar_width x avatar_height at position. Copies
// stand left of the text, right of it, or in the banner's middle, as the
// position says; what leaves the banner is clipped when drawn.
TBannerLayout LayBanner(int width, int height, int text_width, int avatar_width, int avatar_height,
                        TPosition position);
