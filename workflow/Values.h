// The values a user types, and the one set of rules and words every front
// end checks them with. The display frames and time are carried as typed,
// whatever they are; the rules only say when players will not read them.
#pragma once

#include <optional>
#include <string_view>

#include "prepare/PrepareOptions.h"
#include "text/Text.h"

// Whether the texts look like a frame range ("{733}{777}", the end may be
// empty) and a display time ("00:00:30", the hours of one or two digits).
bool LooksLikeFrames(std::string_view text);
bool LooksLikeTime(std::string_view text);

// What the field says of display frames or a time that is not one; nothing
// for one that is.
TText FramesNote(std::string_view frames);
TText TimeNote(std::string_view time);

// The avatar maker's whole-number values as typed (digits, spaces around
// allowed): the value, or nothing where it is not one the rules let in.
// Their words name the value and what is let in.
std::optional<int> AvatarHeightOf(std::string_view typed);
TText AvatarHeightProblem(std::string_view typed);
// The colours an avatar may have: a 4-bit BMP's or an 8-bit BMP's.
inline constexpr int kColourChoices[] = {16, 256};
std::optional<int> ColoursOf(std::string_view typed);
TText ColoursProblem(std::string_view typed);

// A key colour as typed: #RRGGBB or a colour name, or empty for one the
// picture lacks; the words for anything else.
TText KeyColourProblem(std::string_view typed);

// The avatar maker's values as a front end has them (the height and the
// key colour as typed), made its options by the rules above: the options,
// or nothing and the words of each value the rules refuse.
struct TPrepareValues {
  std::optional<TPrepareOptions> options;
  TText height_problem, key_problem;
};
TPrepareValues ReadPrepareValues(std::string_view height, int colours, bool dither, std::string_view key);

// An overlay's height as typed: empty or 0 for the automatic one, else a
// whole number of script pixels from 1 to kMaxOverlayHeight.
inline constexpr int kMaxOverlayHeight = 1 << 14;
struct TOverlayHeight {
  bool valid = false;
  std::optional<int> height;  // nothing: automatic
};
TOverlayHeight OverlayHeightOf(std::string_view typed);

// An overlay's fade as typed: "IN,OUT" in milliseconds (spaces allowed),
// one number for both, or empty for none. Nothing when it is not one; each
// part at most kMaxFade.
inline constexpr int kMaxFade = 60'000;
struct TOverlayFade {
  int in = 0, out = 0;
};
std::optional<TOverlayFade> ReadOverlayFade(std::string_view typed);
// What is wrong with a fade typed, for the user; empty when it reads.
TText OverlayFadeProblem(std::string_view typed);
TText OverlayHeightProblem(std::string_view typed);
