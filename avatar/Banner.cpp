/*
 * Places the side copies from the text's left edge, so they move with the text's width; the middle
 * copy ignores it.
 */
#include "avatar/Banner.h"

namespace {

constexpr int kTextTop = 25;

}  // namespace

TBannerLayout LayBanner(int width, int height, int text_width, int avatar_width, int avatar_height,
                        TPosition position) {
  TBannerLayout layout;
  // Integer division truncates toward zero, as the window's layout always has.
  layout.text_left = (width - text_width) / 2;
  layout.text_top = kTextTop;
  layout.avatar_top = (height - avatar_height) / 2;
  const TPositionFacts& at = FactsOf(position);
  if (at.left) layout.avatar_lefts.push_back(layout.text_left - avatar_width - kBannerGap);
  // The text's right edge, or one pixel past it when the halving dropped a remainder: 495 and 100
  // give 298 against 297.
  if (at.right) layout.avatar_lefts.push_back(width - layout.text_left + kBannerGap);
  if (at.middle) layout.avatar_lefts.push_back(width / 2 - avatar_width / 2);
  return layout;
}
