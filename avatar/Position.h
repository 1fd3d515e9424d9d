// Where the avatar stands beside the subtitle text, and every name a
// position has: its entry in the position box, its code in the lines, its
// value on the command line, its words in a report. One table holds them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class TPosition { kLeft, kRight, kLeftAndRight, kCenter };

struct TPositionFacts {
  TPosition position;
  int item_index;       // the position box's selection index
  const char* code;     // what the lines carry: "L", "R", "LR", "C"
  const char* entry;    // the position box's entry: "Left", ...
  const char* option;   // tressling-cli's --position value: "left", ...
  const char* words;    // in a report: "left and right"
  bool left, right, middle;  // where copies of the avatar stand
};

// A corner of the picture an ASS overlay may stand in instead of beside the
// line, as a channel's mark stands: the overlay's alone, never the lines'.
enum class TCorner { kNone, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

struct TCornerFacts {
  TCorner corner;
  const char* code;    // in the overlay's mark: "TL", ...; "" for none
  const char* option;  // tressling-cli's --corner value: "top-left", ...; "none"
  bool top, left;
};
extern const std::array<TCornerFacts, 5> kCorners;
const TCornerFacts& FactsOf(TCorner corner);
std::optional<TCorner> CornerOfCode(std::string_view code);
std::optional<TCorner> CornerOfOption(std::string_view option);
// Where an overlay stands, for the user: "in the top-left corner", or
// "beside the line".
class TText;
TText CornerWords(TCorner corner);
// A corner as a front end's list of them names it: "top left", ...; "beside
// the line" for none.
TText CornerEntry(TCorner corner);

// Every position, in the position box's order.
extern const std::array<TPositionFacts, 4> kPositions;

const TPositionFacts& FactsOf(TPosition position);

// The position a selection index stands for: -1 (nothing selected) and 0
// Left, 1 Right, 2 Left and Right, 3 Center; any other index Left too.
TPosition PositionOfIndex(int item_index);

// The position code handed to the regeneration, from the selection index of
// the position box: -1 (nothing selected) and 0 "Left" give "L", 1 "Right"
// gives "R", 2 "Left and Right" gives "LR", 3 "Center" gives "C".
std::string PositionCode(int item_index);

// The position a code or an option value names; nothing for any other text.
std::optional<TPosition> PositionOfCode(std::string_view code);
std::optional<TPosition> PositionOfOption(std::string_view option);

// The selection index a position code stands for ("L" 0, "R" 1, "LR" 2,
// "C" 3); nothing for any other text.
std::optional<int> ItemIndexOfCode(std::string_view code);
