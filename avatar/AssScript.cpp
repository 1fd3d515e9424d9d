#include "avatar/AssScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr int kMaxPlayRes = 1 << 16;

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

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
  const std::string_view trimmed = Trim(line);
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// Takes a field that a comma ends from the front of a line's values,
// trimmed; nothing when no comma is left.
std::optional<std::string_view> TakeField(std::string_view& values) {
  const size_t comma = values.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view field = Trim(values.substr(0, comma));
  values.remove_prefix(comma + 1);
  return field;
}

// The last field, the rest of the line: renderers drop the spaces after the
// comma, and keep the field's own.
std::string_view LastField(std::string_view values) {
  return values.substr(std::min(values.find_first_not_of(' '), values.size()));
}

TAssFormat ReadFormat(std::string_view values) {
  std::vector<std::string> names;
  while (true) {
    const size_t comma = values.find(',');
    names.emplace_back(Trim(values.substr(0, comma)));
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
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + quoted + (text.size() > 40 ? "...\"" : "\"");
}

// The size a line states when it is the line of key; current otherwise.
int PlayRes(std::string_view line, std::string_view key, int current) {
  const std::optional<std::string_view> value = AssValue(line, key);
  if (!value) return current;
  const std::string_view digits = Trim(*value);
  int size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || size < 1 ||
      size > kMaxPlayRes) {
    throw ESubtitleError(Said("the script's %1 is not a size: %2", std::string(key), Quoted(digits)));
  }
  return size;
}

}  // namespace

bool AssNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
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
  // a character at a time, their commas being near.
  size_t at = 0;
  for (size_t i = 0; i < index; ++i) {
    while (at < values.size() && values[at] != ',') ++at;
    if (at == values.size()) return std::nullopt;
    ++at;
  }
  values.remove_prefix(at);
  if (index + 1 == names_.size()) return LastField(values);
  return TakeField(values);
}

std::optional<std::string_view> AssValue(std::string_view line, std::string_view key) {
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') return std::nullopt;
  return line.substr(key.size() + 1);
}

TAssScript ReadAssScript(std::string_view bytes) {
  TAssScript script;
  script.text = SplitSubtitle(bytes);
  TLineReader reader(script.text);
  std::string_view text, ending;
  TAssSection section = TAssSection::kNone;
  bool started = false;
  while (reader.Next(text, ending)) {
    const auto ending_size = static_cast<uint8_t>(ending.size());
    TAssLine line{text, ending_size, section, false};
    if (IsSectionHeader(text)) {
      section = SectionNamed(Trim(text));
      line = {text, ending_size, section, true};
      if (section == TAssSection::kStyles) {
        script.has_styles = true;
        script.ssa = AssNamesEqual(Trim(text), "[V4 Styles]");
      }
    }
    if (!started && !Trim(text).empty()) {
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
      } else if (format && section == TAssSection::kEvents) {
        script.event_format = ReadFormat(*format);
      }
    }
    script.lines.push_back(line);
  }
  if (!started) throw ESubtitleError(Said("not an ASS script: it does not begin with [Script Info]"));

  bool has_events = false;
  for (const TAssLine& line : script.lines) has_events |= line.header && line.section == TAssSection::kEvents;
  if (!has_events) throw ESubtitleError(Said("the script has no [Events] section"));
  // Renderers read events under a section without a Format line in the
  // usual form of the script's kind; so do we, adding no line of our own.
  if (script.event_format.Empty()) {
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
  script.event_style_field = *events.Find("Style");
  script.style_name_field = script.style_format.Find("Name").value_or(0);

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
  return script;
}

bool BeginsAsAssScript(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  bytes.remove_prefix(std::min(bytes.find_first_not_of(" \t\r\n"), bytes.size()));
  const std::string_view first = bytes.substr(0, bytes.find_first_of("\r\n"));
  return IsSectionHeader(first) && SectionNamed(Trim(first)) == TAssSection::kScriptInfo;
}

std::optional<double> AssNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  double value = 0, scale = 1;
  bool digits = false, decimals = false;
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
      if (value >= 1e5) return std::nullopt;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int> AssCentiseconds(std::string_view text) {
  // H:MM:SS with an optional .CC
  if (text.size() != 7 && text.size() != 10) return std::nullopt;
  const auto digit = [&](size_t at) { return text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1; };
  const size_t digits[] = {0, 2, 3, 5, 6};
  for (const size_t at : digits) {
    if (digit(at) < 0) return std::nullopt;
  }
  if (text[1] != ':' || text[4] != ':' || digit(2) > 5 || digit(5) > 5) return std::nullopt;
  int centiseconds = 0;
  if (text.size() == 10) {
    if (text[7] != '.' || digit(8) < 0 || digit(9) < 0) return std::nullopt;
    centiseconds = digit(8) * 10 + digit(9);
  }
  const int seconds = digit(0) * 3600 + (digit(2) * 10 + digit(3)) * 60 + digit(5) * 10 + digit(6);
  return seconds * 100 + centiseconds;
}

std::string AssTime(int centiseconds) {
  char text[48];
  const int seconds = centiseconds / 100;
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", seconds / 3600, seconds / 60 % 60, seconds % 60,
                centiseconds % 100);
  return text;
}
