// The position code handed to the regeneration, from the selection index of
// the position box: -1 (nothing selected) and 0 "Left" give "L", 1 "Right"
// gives "R", 2 "Left and Right" gives "LR", 3 "Center" gives "C".
#pragma once

#include <string>

std::string PositionCode(int item_index);
