/*
 * Builds the marks that open the overlay's lines, from one shared beginning, so that a reader can
 * rebuild a mark from parsed values and compare the text exactly.
 */
#include "avatar/OverlayEvents.h"

#include <cstdio>

#include "avatar/AssOverlay.h"

std::string Hex6(TColor32 colour) {
  char text[8];
  // The mask drops the alpha byte: 0xFF102030 gives "102030".
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFu);
  return text;
}

namespace {

std::string PictureOf(int width, int height, TColor32 key) {
  return kOverlayMarkStart + std::to_string(width) + "x" + std::to_string(height) + " key=" + Hex6(key);
}

}  // namespace

std::string OverlayMark(int width, int height, TColor32 key, char copy, std::string_view corner,
                        TOverlayShapes shapes) {
  std::string mark = PictureOf(width, height, key) + " at=" + copy;
  // The corner goes before the shapes' word, which the reader strips from the end first.
  if (!corner.empty()) (mark += " corner=") += corner;
  if (shapes == TOverlayShapes::kTraced) mark += " traced";
  return mark + "}";
}

std::string OverlayPictureMark(int width, int height, TColor32 key) { return PictureOf(width, height, key) + " picture}"; }

