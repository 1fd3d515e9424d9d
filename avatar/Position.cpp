/*
 * Two constant tables hold the names and the placement of the positions and the corners, and most
 * functions here look up a row in one of them. Texts are compared whole and with their case, so
 * "l" is not the code "L". A lookup by text gives nothing when no row matches, while a lookup by
 * selection index falls back to Left. The wording of a corner for the user stands apart from the
 * tables, in two switches.
 */
#include "avatar/Position.h"

#include "text/Text.h"

// FactsOf uses the enum's value as the index into this table, so the rows must stand in the order
// TPosition declares them.
const std::array<TPositionFacts, 4> kPositions = {{
    {TPosition::kLeft, 0, "L", "Left", "left", "left", true, false, false},
    {TPosition::kRight, 1, "R", "Right", "right", "right", false, true, false},
    {TPosition::kLeftAndRight, 2, "LR", "Left and Right", "left-and-right", "left and right", true, true, false},
    {TPosition::kCenter, 3, "C", "Center", "center", "center", false, false, true},
}};

const TPositionFacts& FactsOf(TPosition position) { return kPositions[static_cast<size_t>(position)]; }

TPosition PositionOfIndex(int item_index) {
  for (const TPositionFacts& facts : kPositions) {
    if (facts.item_index == item_index) return facts.position;
  }
  return TPosition::kLeft;
}

std::string PositionCode(int item_index) { return FactsOf(PositionOfIndex(item_index)).code; }

std::optional<TPosition> PositionOfCode(std::string_view code) {
  for (const TPositionFacts& facts : kPositions) {
    if (code == facts.code) return facts.position;
  }
  return std::nullopt;
}

std::optional<TPosition> PositionOfOption(std::string_view option) {
  for (const TPositionFacts& facts : kPositions) {
    if (option == facts.option) return facts.position;
  }
  return std::nullopt;
}

std::optional<int> ItemIndexOfCode(std::string_view code) {
  const std::optional<TPosition> position = PositionOfCode(code);
  // An unknown code stays nothing here instead of turning into Left: "LR" gives 2, "X" gives no
  // index.
  if (!position) return std::nullopt;
  return FactsOf(*position).item_index;
}

const std::array<TCornerFacts, 5> kCorners = {{
    {TCorner::kNone, "", "none", false, false},
    {TCorner::kTopLeft, "TL", "top-left", true, true},
    {TCorner::kTopRight, "TR", "top-right", true, false},
    {TCorner::kBottomLeft, "BL", "bottom-left", false, true},
    {TCorner::kBottomRight, "BR", "bottom-right", false, false},
}};

// Searches for the row, so the order of kCorners matters only for its first one, which is the
// fallback and has to stay kNone's.
const TCornerFacts& FactsOf(TCorner corner) {
  for (const TCornerFacts& facts : kCorners) {
    if (facts.corner == corner) return facts;
  }
  return kCorners.front();
}

// The empty code belongs to kNone, so "" gives kNone, and only a text in no row, such as "XX",
// gives nothing.
std::optional<TCorner> CornerOfCode(std::string_view code) {
  for (const TCornerFacts& facts : kCorners) {
    if (code == facts.code) return facts.corner;
  }
  return std::nullopt;
}

std::optional<TCorner> CornerOfOption(std::string_view option) {
  for (const TCornerFacts& facts : kCorners) {
    if (option == facts.option) return facts.corner;
  }
  return std::nullopt;
}

TText CornerWords(TCorner corner) {
  switch (corner) {
    // Leaves the switch for the last return, which also serves a value outside the enum.
    case TCorner::kNone: break;
    case TCorner::kTopLeft: return Said("in the top-left corner");
    case TCorner::kTopRight: return Said("in the top-right corner");
    case TCorner::kBottomLeft: return Said("in the bottom-left corner");
    case TCorner::kBottomRight: return Said("in the bottom-right corner");
  }
  return Said("beside the line");
}

TText CornerEntry(TCorner corner) {
  switch (corner) {
    case TCorner::kNone: break;
    case TCorner::kTopLeft: return Said("top left");
    case TCorner::kTopRight: return Said("top right");
    case TCorner::kBottomLeft: return Said("bottom left");
    case TCorner::kBottomRight: return Said("bottom right");
  }
  return Said("beside the line");
}
