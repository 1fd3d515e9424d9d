// The position code handed to the regeneration, from the selection index of
// the position box: -1 (nothing selected) and 0 "Left" give "L", 1 "Right"
// gives "R", 2 "Left and Right" gives "LR", 3 "Center" gives "C".
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string PositionCode(int item_index);

// The selection index a position code stands for ("L" 0, "R" 1, "LR" 2,
// "C" 3); nothing for any other text.
std::optional<int> ItemIndexOfCode(std::string_view code);
