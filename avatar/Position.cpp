#include "avatar/Position.h"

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
  if (!position) return std::nullopt;
  return FactsOf(*position).item_index;
}
