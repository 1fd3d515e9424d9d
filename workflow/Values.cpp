/*
 * Reads the values a user types, and gives the words for those that cannot be taken. Most readers
 * return nothing for bad input, and the matching problem function calls its reader and returns an
 * empty text when that succeeds, so the two cannot disagree. The frame and time texts are only
 * judged by their shape, with small helpers that each take a piece off the front of a view.
 */
#include "workflow/Values.h"

#include <string>

#include "platform/ColourNames.h"
#include "prepare/PrepareOptions.h"

namespace {

// Compared directly, as std::isdigit must not be given a negative char, which bytes above 127 can
// be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a whole number, at most nine of them, with spaces around
// allowed; nothing for anything else.
std::optional<int> WholeNumber(std::string_view typed) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  // Nine digits make at most 999999999, which fits a 32-bit int, so the sum below cannot overflow.
  // Leading zeros count among the nine.
  if (typed.empty() || typed.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : typed) {
    // Signs and inner spaces end here too: " 42 " gives 42, but "+42" and "4 2" give nothing.
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Digits from at least to at most of them at the front of text, taken off.
bool TakeDigits(std::string_view& text, size_t least, size_t most) {
  size_t count = 0;
  while (count < text.size() && count < most && IsDigit(text[count])) ++count;
  // Nothing is taken off on failure. With most at 2, "123:" loses "12", and the caller's next step
  // then meets "3" where it wants the colon.
  if (count < least) return false;
  text.remove_prefix(count);
  return true;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// Two digits of minutes or seconds: 00 to 59.
bool TakeSixty(std::string_view& text) {
  // The first digit stops at 5, so "59" passes and "60" does not; a single digit is refused as
  // well.
  if (text.size() < 2 || text[0] < '0' || text[0] > '5' || !IsDigit(text[1])) return false;
  text.remove_prefix(2);
  return true;
}

}  // namespace

// The steps run from left to right on this function's own copy of the view. The second number may
// be missing, so {733}{} passes, while the last check refuses anything after the closing brace.
// Only the shape counts; the two numbers are not compared.
bool LooksLikeFrames(std::string_view text) {
  return Take(text, '{') && TakeDigits(text, 1, std::string_view::npos) && Take(text, '}') && Take(text, '{') &&
         TakeDigits(text, 0, std::string_view::npos) && Take(text, '}') && text.empty();
}

// The hours may have one digit or two, minutes and seconds need both: 0:00:30 passes, 00:0:30 does
// not.
bool LooksLikeTime(std::string_view text) {
  return TakeDigits(text, 1, 2) && Take(text, ':') && TakeSixty(text) && Take(text, ':') && TakeSixty(text) &&
         text.empty();
}

// A note and not a refusal: the text is still carried, so callers may show this and go on.
TText FramesNote(std::string_view frames) {
  if (LooksLikeFrames(frames)) return {};
  return Said("not a frame range such as {733}{777}: the lines carry it as typed, and players will not show the avatar of frame-based films");
}

TText TimeNote(std::string_view time) {
  if (LooksLikeTime(time)) return {};
  return Said("not a time such as 00:00:30: the lines carry it as typed, and players will not show the avatar of time-based films");
}

std::optional<int> AvatarHeightOf(std::string_view typed) {
  const std::optional<int> height = WholeNumber(typed);
  if (!height || *height < 1 || *height > kMaxAvatarHeight) return std::nullopt;
  return height;
}

TText AvatarHeightProblem(std::string_view typed) {
  if (AvatarHeightOf(typed)) return {};
  return Said("the avatar's height is a whole number of pixels from %1 to %2, not %3", 1, kMaxAvatarHeight,
              std::string(typed));
}

std::optional<int> ColoursOf(std::string_view typed) {
  const std::optional<int> colours = WholeNumber(typed);
  for (const int choice : kColourChoices) {
    // An empty optional equals no number, so unreadable text falls through to the end like a
    // number not offered.
    if (colours == choice) return colours;
  }
  return std::nullopt;
}

TText ColoursProblem(std::string_view typed) {
  if (ColoursOf(typed)) return {};
  return Said("the colours are 16 or 256, not %1", std::string(typed));
}

TText KeyColourProblem(std::string_view typed) {
  // Blank text is no problem: it asks for a colour the picture lacks.
  if (typed.find_first_not_of(' ') == std::string_view::npos || ColourNamed(typed)) return {};
  return Said("not a colour: %1; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks",
              std::string(typed));
}

// Tells three cases apart: a height, the usual height (blank or 0, valid but without a number),
// and text that is refused. A caller must look at valid first, as the last two both lack a number.
TOverlayHeight OverlayHeightOf(std::string_view typed) {
  const bool blank = typed.find_first_not_of(' ') == std::string_view::npos;
  if (blank) return {true, std::nullopt};
  const std::optional<int> height = WholeNumber(typed);
  if (!height || *height > kMaxOverlayHeight) return {};
  if (*height == 0) return {true, std::nullopt};
  return {true, height};
}

TText OverlayHeightProblem(std::string_view typed) {
  if (OverlayHeightOf(typed).valid) return {};
  return Said("the overlay's height is a whole number of script pixels from %1 to %2, or 0 or empty for the usual one, not %3", 1, kMaxOverlayHeight, std::string(typed));
}

TPrepareValues ReadPrepareValues(std::string_view height, int colours, bool dither, std::string_view key) {
  TPrepareValues values;
  values.height_problem = AvatarHeightProblem(height);
  values.key_problem = KeyColourProblem(key);
  // Both problems are gathered before leaving, so a bad height and a bad colour can be shown
  // together; options then stays empty.
  if (!values.height_problem.Empty() || !values.key_problem.Empty()) return values;
  TPrepareOptions& options = values.options.emplace();
  // The height is there to take: AvatarHeightProblem was empty, which it is only when
  // AvatarHeightOf gives a number.
  options.height = *AvatarHeightOf(height);
  options.colours = colours;
  options.dither = dither;
  if (!key.empty()) options.background = ColourNamed(key);
  return values;
}

// "500,200" gives 500 in and 200 out, and "500" alone gives 500 for both. "500," is refused, as
// the part after the comma is not a number, and so is "1,2,3", whose second part is "2,3".
std::optional<TOverlayFade> ReadOverlayFade(std::string_view typed) {
  if (typed.find_first_not_of(' ') == std::string_view::npos) return TOverlayFade{};
  const size_t comma = typed.find(',');
  const std::optional<int> in = WholeNumber(typed.substr(0, comma));
  const std::optional<int> out = comma == std::string_view::npos ? in : WholeNumber(typed.substr(comma + 1));
  if (!in || !out || *in > kMaxFade || *out > kMaxFade) return std::nullopt;
  return TOverlayFade{*in, *out};
}

TText OverlayFadeProblem(std::string_view typed) {
  if (ReadOverlayFade(typed)) return TText();
  return Said("The overlay's fade is not milliseconds in and out such as 500,500 (each at most %1)", kMaxFade);
}
