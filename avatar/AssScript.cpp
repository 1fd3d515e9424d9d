#include "avatar/AssScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "port/FreshMemory.h"

namespace {

// Bounds only a size the script states; a width worked out from the height may be larger, as 65536
// high gives 87381 wide.
constexpr int kMaxPlayRes = 1 << 16;

// Expects the name already trimmed, brackets included. An unknown name gives kOther, which still
// ends the section before it.
TAssSection SectionNamed(std::string_view name) {
  if (AssNamesEqual(name, "[Script Info]")) return TAssSection::kScriptInfo;
  if (AssNamesEqual(name, "[V4+ Styles]") || AssNamesEqual(name, "[V4 Styles]") ||
      AssNamesEqual(name, "[V4 Styles+]")) {
    return TAssSection::kStyles;
  }
  if (AssNamesEqual(name, "[Events]")) return TAssSection::kEvents;
  return TAssSection::kOther;
}

bool IsSectionHeader(std::string_view line) {
  const std::string_view trimmed = AssTrimmed(line);
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// The first comma in values at or after at; values.size() when there is
// none. Fields are short: a character at a time is quickest.
size_t CommaAt(std::string_view values, size_t at) {
  while (at < values.size() && values[at] != ',') ++at;
  return at;
}

// Takes a field that a comma ends from the front of a line's values,
// trimmed; nothing when no comma is left.
std::optional<std::string_view> TakeField(std::string_view& values) {
  const size_t comma = CommaAt(values, 0);
  if (comma == values.size()) return std::nullopt;
  const std::string_view field = AssTrimmed(values.substr(0, comma));
  values.remove_prefix(comma + 1);
  return field;
}

// The last field, the rest of the line: renderers drop the spaces after the
// comma, and keep the field's own.
std::string_view LastField(std::string_view values) {
  // A field that is empty or all spaces finds npos; the min turns that into an empty view at the
  // end, where substr would otherwise throw.
  return values.substr(std::min(values.find_first_not_of(' '), values.size()));
}

TAssFormat ReadFormat(std::string_view values) {
  std::vector<std::string> names;
  while (true) {
    const size_t comma = values.find(',');
    names.emplace_back(AssTrimmed(values.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    values.remove_prefix(comma + 1);
  }
  return TAssFormat(std::move(names));
}

// A value of the file's, quoted in a message: its first characters, control
// characters shown as '?', so that a hostile file cannot drive the terminal.
std::string Quoted(std::string_view text) {
  std::string quoted(text.substr(0, 40));
  for (char& c : quoted) {
    // The cast matters where char is signed: bytes of 0x80 and up would be negative there, and
    // every accented letter would become '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + quoted + (text.size() > 40 ? "...\"" : "\"");
}

// The size a line states when it is the line of key; current otherwise.
int PlayRes(std::string_view line, std::string_view key, int current) {
  const std::optional<std::string_view> value = AssValue(line, key);
  if (!value) return current;
  const std::string_view digits = AssTrimmed(*value);
  int size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || size < 1 ||
      size > kMaxPlayRes) {
    throw ESubtitleError(Said("the script's %1 is not a size: %2", std::string(key), Quoted(digits)));
  }
  return size;
}

// Reads what the overlay asks of a line, by the script's formats as they
// stand: whether it is of the overlay's style (a style in the styles
// section, an event or a comment in the events section), and a Dialogue
// event's start. Every line of a film passes here: its fields are read
// where they stand, and the style's only in a line that holds its name.
void TellLine(const TAssScript& script, TAssLine& line) {
  line.ours = false;
  line.start = -1;
  if (line.header) return;
  const auto named = [&] { return line.text.find(kOverlayStyle) != std::string_view::npos; };
  if (line.section == TAssSection::kStyles) {
    const std::optional<std::string_view> values = AssValue(line.text, "Style");
    line.ours = values && named() && script.style_format.Field(*values, script.style_name_field) == kOverlayStyle;
    return;
  }
  if (line.section != TAssSection::kEvents) return;
  const std::optional<std::string_view> dialogue = AssValue(line.text, "Dialogue");
  const std::optional<std::string_view> values = dialogue ? dialogue : AssValue(line.text, "Comment");
  if (!values) return;
  line.ours = named() && script.event_format.Field(*values, script.event_style_field) == kOverlayStyle;
  if (!dialogue) return;
  const std::optional<std::string_view> start = script.event_format.Field(*values, script.event_start_field);
  line.start = start ? AssCentiseconds(*start).value_or(-1) : -1;
}

// Where a style's name and an event's style and start stand, by the formats
// as they stand (the first field when one lacks the name: a script whose
// format lacks it is refused at the end).
void PlaceFields(TAssScript& script) {
  script.style_name_field = script.style_format.Find("Name").value_or(0);
  script.event_style_field = script.event_format.Find("Style").value_or(0);
  script.event_start_field = script.event_format.Find("Start").value_or(0);
}

// About how many lines a text holds, from those of its first megabyte: room
// for millions of them is made once, not moved as they come.
size_t LinesGuessed(std::string_view text) {
  const std::string_view head = text.substr(0, 1 << 20);
  const size_t breaks = std::max(std::count(head.begin(), head.end(), '\n'), std::count(head.begin(), head.end(), '\r'));
  return static_cast<size_t>(static_cast<double>(breaks + 1) * static_cast<double>(text.size()) /
                             static_cast<double>(std::max<size_t>(head.size(), 1)) * 1.1) + 16;
}

}  // namespace

std::string_view AssTrimmed(std::string_view text) {
  // Asked of every line and field: a character at a time, the spaces being
  // few.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t first = 0, end = text.size();
  while (first < end && blank(text[first])) ++first;
  while (end > first && blank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

bool AssNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, so the result does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<size_t> TAssFormat::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (AssNamesEqual(names_[i], name)) return i;
  }
  return std::nullopt;
}

// With three names, "a,b,c,d" gives "a", "b" and "c,d". Writing the bound as i + 1 keeps it from
// wrapping round for a format without names.
std::optional<std::vector<std::string_view>> TAssFormat::Split(std::string_view values) const {
  std::vector<std::string_view> fields;
  for (size_t i = 0; i + 1 < names_.size(); ++i) {
    const std::optional<std::string_view> field = TakeField(values);
    if (!field) return std::nullopt;
    fields.push_back(*field);
  }
  fields.push_back(LastField(values));
  return fields;
}

std::optional<std::string_view> TAssFormat::Field(std::string_view values, size_t index) const {
  if (index >= names_.size()) return std::nullopt;
  // Asked of every event of a script: the fields before it are stepped over
  // from comma to comma.
  size_t at = 0;
  for (size_t i = 0; i < index; ++i) {
    at = CommaAt(values, at);
    if (at == values.size()) return std::nullopt;
    ++at;
  }
  values.remove_prefix(at);
  if (index + 1 == names_.size()) return LastField(values);
  return TakeField(values);
}

TAssScript ReadAssScript(std::string_view bytes) {
  TAssScript script;
  script.text = SplitSubtitle(bytes);
  script.lines.reserve(LinesGuessed(script.text.body));
  port::PopulatePages(script.lines.data(), script.lines.capacity() * sizeof(TAssLine));
  TLineReader reader(script.text);
  std::string_view text, ending;
  TAssSection section = TAssSection::kNone;
  bool started = false, has_events = false;
  // The overlay's lines are told as they are read, while they are at hand,
  // by the formats read so far; all again at the end should a format change
  // after lines it orders.
  bool styles_told = false, events_told = false, told_again = false;
  while (reader.Next(text, ending)) {
    const std::string_view trimmed = AssTrimmed(text);
    TAssLine line{.text = text, .ending_size = static_cast<uint8_t>(ending.size()), .section = section};
    line.blank = trimmed.empty();
    if (IsSectionHeader(trimmed)) {
      section = SectionNamed(trimmed);
      line.section = section;
      line.header = true;
      if (section == TAssSection::kStyles) {
        script.has_styles = true;
        script.ssa = AssNamesEqual(trimmed, "[V4 Styles]");
      }
      has_events |= section == TAssSection::kEvents;
    }
    if (!started && !line.blank) {
      if (section != TAssSection::kScriptInfo || !line.header) {
        throw ESubtitleError(Said("not an ASS script: it does not begin with [Script Info]"));
      }
      started = true;
    }
    if (!line.header) {
      if (section == TAssSection::kScriptInfo) {
        script.play_res_x = PlayRes(text, "PlayResX", script.play_res_x);
        script.play_res_y = PlayRes(text, "PlayResY", script.play_res_y);
      } else if (const auto format = AssValue(text, "Format"); format && section == TAssSection::kStyles) {
        script.style_format = ReadFormat(*format);
        PlaceFields(script);
        told_again |= styles_told;
      } else if (format && section == TAssSection::kEvents) {
        script.event_format = ReadFormat(*format);
        PlaceFields(script);
        told_again |= events_told;
      }
      TellLine(script, line);
      styles_told |= section == TAssSection::kStyles;
      events_told |= section == TAssSection::kEvents;
    }
    script.lines.push_back(line);
  }
  if (!started) throw ESubtitleError(Said("not an ASS script: it does not begin with [Script Info]"));
  if (!has_events) throw ESubtitleError(Said("the script has no [Events] section"));
  // Renderers read events under a section without a Format line in the
  // usual form of the script's kind; so do we, adding no line of our own.
  if (script.event_format.Empty()) {
    told_again |= events_told;
    script.event_format = script.ssa ? TAssFormat({"Marked", "Start", "End", "Style", "Name", "MarginL", "MarginR",
                                                   "MarginV", "Effect", "Text"})
                                     : TAssFormat({"Layer", "Start", "End", "Style", "Name", "MarginL", "MarginR",
                                                   "MarginV", "Effect", "Text"});
  }
  const TAssFormat& events = script.event_format;
  if ( !events.Find("Start") || !events.Find("End") || !events.Find("Style") ||
      events.Find("Text") != events.Names().size() - 1) {
    throw ESubtitleError(Said("the [Events] section has no Format line with Start, End, Style and, last, Text"));
  }
  if (script.has_styles && !script.style_format.Find("Name")) {
    throw ESubtitleError(Said("the styles section has no Format line with a Name"));
  }
  PlaceFields(script);

  // What renderers take when the script gives one size or none.
  int& x = script.play_res_x;
  int& y = script.play_res_y;
  if (x == 0 && y == 0) {
    x = 384;
    y = 288;
  } else if (x == 0) {
    x = y == 1024 ? 1280 : static_cast<int>(int64_t{y} * 4 / 3);
  } else if (y == 0) {
    y = x == 1280 ? 1024 : static_cast<int>(int64_t{x} * 3 / 4);
  }
  if (x < 1 || y < 1) throw ESubtitleError(Said("the script's resolution is not a size"));
  if (told_again) {
    for (TAssLine& line : script.lines) TellLine(script, line);
  }
  return script;
}

bool BeginsAsAssScript(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  bytes.remove_prefix(std::min(bytes.find_first_not_of(" \t\r\n"), bytes.size()));
  const std::string_view first = bytes.substr(0, bytes.find_first_of("\r\n"));
  return IsSectionHeader(first) && SectionNamed(AssTrimmed(first)) == TAssSection::kScriptInfo;
}

std::optional<double> AssNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  double value = 0, scale = 1;
  bool digits = false, decimals = false;
  // Reading stops at the first character that does not fit, and what came before counts: "12.5pt"
  // gives 12.5, and so does "12.5.7".
  for (const char c : text) {
    if (c == '.' && !decimals) {
      decimals = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (decimals) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
      // Tested at each digit, so a long run of digits ends early instead of growing without bound.
      if (value >= 1e5) return std::nullopt;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int> AssCentiseconds(std::string_view text) {
  // H:MM:SS with an optional .CC. Read for every event: each character's
  // value is taken first, and all are checked at once.
  if (text.size() != 7 && text.size() != 10) return std::nullopt;
  const auto value = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0'); };
  const bool cents = text.size() == 10;
  const unsigned h = value(0), m1 = value(2), m2 = value(3), s1 = value(5), s2 = value(6);
  const unsigned c1 = cents ? value(8) : 0, c2 = cents ? value(9) : 0;
  const bool shaped = text[1] == ':' && text[4] == ':' && (!cents || text[7] == '.');
  if (!shaped || h > 9 || m1 > 5 || m2 > 9 || s1 > 5 || s2 > 9 || c1 > 9 || c2 > 9) return std::nullopt;
  const unsigned seconds = h * 3600 + (m1 * 10 + m2) * 60 + s1 * 10 + s2;
  return static_cast<int>(seconds * 100 + c1 * 10 + c2);
}

// Undoes AssCentiseconds: 372345 gives "1:02:03.45". Expects zero or more. Hours are not wrapped,
// so from ten hours on the text is longer than AssCentiseconds accepts.
std::string AssTime(int centiseconds) {
  char text[48];
  const int seconds = centiseconds / 100;
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", seconds / 3600, seconds / 60 % 60, seconds % 60,
                centiseconds % 100);
  return text;
}
