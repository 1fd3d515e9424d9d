// An ASS (or SSA) script as the overlay meets it: its lines as views into
// the file's bytes, the sections they fall in, the script's resolution, and
// the Format lines that give the order of a style's and an event's fields.
// Nothing is copied or normalised, so that everything the overlay does not
// touch can be written back byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/SubtitleFile.h"

enum class TAssSection : uint8_t { kNone, kScriptInfo, kStyles, kEvents, kOther };

// The style the overlay's events use, ours alone: appending again replaces
// exactly this style and its events.
inline constexpr char kOverlayStyle[] = "Tressling Avatar";

// Small: a script of millions of lines holds one for each. What the
// overlay asks of every line is read once, with the line.
struct TAssLine {
  std::string_view text;  // without its ending
  // A Dialogue event's start, in centiseconds; -1 for other lines and for a
  // start that is no time.
  int32_t start = -1;
  uint8_t ending_size = 0;  // of the ending that follows text: 2, 1, or 0 for a last line without one
  TAssSection section = TAssSection::kNone;
  bool header : 1 = false;  // the "[...]" line that opens its section
  // One of the overlay's: of its style, as a style in the styles section,
  // an event or a comment in the events section.
  bool ours : 1 = false;
  bool blank : 1 = false;  // nothing but spaces and tabs
  // "\r\n", "\r", "\n" or empty.
  std::string_view Ending() const { return {text.data() + text.size(), ending_size}; }
};

// A text without the spaces and tabs around it, as renderers read names and
// fields.
std::string_view AssTrimmed(std::string_view text);

// Section and field names are compared without case, as renderers do.
bool AssNamesEqual(std::string_view a, std::string_view b);

// The field names of a Format line, trimmed, in order; empty when absent.
class TAssFormat {
 public:
  TAssFormat() = default;
  explicit TAssFormat(std::vector<std::string> names) : names_(std::move(names)) {}
  bool Empty() const { return names_.empty(); }
  const std::vector<std::string>& Names() const { return names_; }
  // The position of a field, its name compared without case.
  std::optional<size_t> Find(std::string_view name) const;
  // A line's fields ("Style: a,b,c" without its "Style:"), split by this
  // format: the last field takes the rest of the line, commas and all.
  // Nothing when the line has fewer fields.
  std::optional<std::vector<std::string_view>> Split(std::string_view values) const;
  // One field of such a line, as Split gives it, without splitting the rest.
  std::optional<std::string_view> Field(std::string_view values, size_t index) const;

 private:
  std::vector<std::string> names_;
};

struct TAssScript {
  TSubtitleText text;
  std::vector<TAssLine> lines;
  int play_res_x = 0;  // as a renderer takes it when the script leaves it out
  int play_res_y = 0;
  TAssFormat style_format;  // empty when the script has no styles section
  TAssFormat event_format;
  // Where a style's name and an event's style stand among their fields:
  // asked of every line.
  size_t style_name_field = 0;
  size_t event_style_field = 0;
  size_t event_start_field = 0;
  bool has_styles = false;
  bool ssa = false;  // the styles section is SSA's "[V4 Styles]"
};

// The value of a "Key: value" line when its key is key (compared exactly, as
// renderers do); nothing otherwise.
// (Inline: asked of every line, with a key the compiler then compares at
// once.)
inline std::optional<std::string_view> AssValue(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') return std::nullopt;
  return line.substr(key.size() + 1);
}

// Reads a script, telling the overlay's lines (TAssLine::ours) from the
// others once. Raises ESubtitleError for what no renderer could read as
// this overlay needs it: no "[Script Info]" at the start, a resolution that
// is not a size, no events section, or an events section whose Format line
// is missing or lacks Start, End, Style or a last Text field.
TAssScript ReadAssScript(std::string_view bytes);

// Whether bytes begin as ReadAssScript asks: with "[Script Info]", after a
// byte order mark and blank lines.
bool BeginsAsAssScript(std::string_view bytes);

// A number as a style's or an event's field carries it: spaces, an optional
// sign, digits and decimals, read the same in every locale; nothing for
// anything else, or for one of 100000 or more either way.
std::optional<double> AssNumber(std::string_view text);

// A time in centiseconds from "H:MM:SS" or "H:MM:SS.CC" (H up to 9, as
// events carry it); nothing for anything else.
std::optional<int> AssCentiseconds(std::string_view text);
// The time as events carry it: "0:00:30.00".
std::string AssTime(int centiseconds);
