#include "avatar/Position.h"

std::string PositionCode(int item_index) {
  // Three independent tests, in this order; none is an alternative to another.
  std::string code;
  if (item_index <= 0 || item_index == 2) code = "L";
  if (item_index == 1 || item_index == 2) code += "R";
  if (item_index == 3) code = "C";
  return code;
}

std::optional<int> ItemIndexOfCode(std::string_view code) {
  for (int index = 0; index < 4; ++index) {
    if (PositionCode(index) == code) return index;
  }
  return std::nullopt;
}
