#include "avatar/SubtitleFile.h"

#include <cctype>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at text[at...]; false when there is none.
bool Digits(std::string_view text, size_t& at, std::string_view* digits) {
  const size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == start) return false;
  if (digits) *digits = text.substr(start, at - start);
  return true;
}

bool Consume(std::string_view text, size_t& at, std::string_view expected) {
  if (text.substr(at, expected.size()) != expected) return false;
  at += expected.size();
  return true;
}

// "{a}{b}" at the start of the line (b may be empty, as some files have it).
bool IsFrameLine(std::string_view line) {
  size_t at = 0;
  return Consume(line, at, "{") && Digits(line, at, nullptr) && Consume(line, at, "}{") &&
         (Digits(line, at, nullptr), true) && Consume(line, at, "}");
}

// "h:mm:ss:", "hh:mm:ss=" and the like at the start of the line.
bool IsTimeLine(std::string_view line) {
  size_t at = 0;
  std::string_view hours, minutes, seconds;
  return Digits(line, at, &hours) && hours.size() <= 2 && Consume(line, at, ":") &&
         Digits(line, at, &minutes) && minutes.size() == 2 && Consume(line, at, ":") &&
         Digits(line, at, &seconds) && seconds.size() == 2 && at < line.size() &&
         (line[at] == ':' || line[at] == '=');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

[[noreturn]] void LineError(size_t line_number, const std::string& what) {
  throw ESubtitleError("line " + std::to_string(line_number) + ": " + what);
}

}  // namespace

TSubtitleText SplitSubtitle(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      bytes.find('\0') != std::string_view::npos) {
    throw ESubtitleError("UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page");
  }
  TSubtitleText text;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    text.bom = "\xEF\xBB\xBF";
    bytes.remove_prefix(3);
  }
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      text.lines.emplace_back(bytes.substr(start));
      text.endings.emplace_back();
      break;
    }
    text.lines.emplace_back(bytes.substr(start, end - start));
    const size_t ending = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
    text.endings.emplace_back(bytes.substr(end, ending));
    if (text.line_ending.empty()) text.line_ending = text.endings.back();
    start = end + ending;
  }
  if (text.line_ending.empty()) text.line_ending = "\n";
  return text;
}

TSubtitleFormat DetectFormat(const TSubtitleText& text) {
  size_t frames = 0, times = 0;
  for (const std::string& line : text.lines) {
    if (IsAvatarLine(line, TSubtitleFormat::kFrameBased) || IsAvatarLine(line, TSubtitleFormat::kTimeBased)) continue;
    frames += IsFrameLine(line);
    times += IsTimeLine(line);
  }
  if (frames == 0 && times == 0) {
    throw ESubtitleError("cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text");
  }
  if (frames == times) {
    throw ESubtitleError("cannot tell the subtitle format: as many lines look frame-based as time-based");
  }
  return frames > times ? TSubtitleFormat::kFrameBased : TSubtitleFormat::kTimeBased;
}

bool IsAvatarLine(std::string_view line, TSubtitleFormat format, uint64_t* number) {
  size_t at = 0;
  std::string_view first, second;
  if (format == TSubtitleFormat::kFrameBased) {
    if (!(Consume(line, at, "{99999") && Digits(line, at, &first) && Consume(line, at, "}{99999") &&
          Digits(line, at, &second) && Consume(line, at, "}") && first == second)) {
      return false;
    }
  } else if (!(Consume(line, at, "23:59:5") && Digits(line, at, &first) && Consume(line, at, ":"))) {
    return false;
  }
  if (first.size() > 1 && first[0] == '0') return false;  // numbers are written without leading zeros
  if (first.size() > 18) return false;
  if (number) *number = std::stoull(std::string(first));
  return true;
}

TAvatarLines FindAvatarLines(const TSubtitleText& text) {
  for (const TSubtitleFormat format : {TSubtitleFormat::kFrameBased, TSubtitleFormat::kTimeBased}) {
    TAvatarLines found;
    found.format = format;
    uint64_t expected = 0;
    for (size_t i = 0; i < text.lines.size(); ++i) {
      const std::string& line = text.lines[i];
      uint64_t number = 0;
      const size_t line_number = i + 1;
      if (!IsAvatarLine(line, format, &number)) {
        if (found.line_count > 0 && !line.empty()) {
          LineError(line_number, "the avatar lines are interrupted by other text");
        }
        continue;
      }
      if (number != expected) {
        LineError(line_number, "avatar line " + std::to_string(number) +
                             " where line " + std::to_string(expected) + " belongs (lines missing or out of order)");
      }
      if (found.line_count == 0) found.first_line = line_number;
      ++found.line_count;
      ++expected;
      const size_t bar = line.rfind('|');
      if (bar == std::string::npos) {
        LineError(line_number, "no '|' before the hexadecimal digits");
      }
      // The first line may carry the display frames or time and the position.
      if (number == 0) {
        const std::string_view head(line.data(), bar);
        const size_t open = head.rfind('{');
        const size_t prefix = format == TSubtitleFormat::kFrameBased ? head.find('}', head.find('}') + 1) + 1
                                                                     : head.find(':', 7) + 1;
        if (open != std::string_view::npos && open >= prefix && head.back() == '}') {
          found.position = std::string(head.substr(open + 1, head.size() - open - 2));
          std::string_view display = head.substr(prefix, open - prefix);
          if (format == TSubtitleFormat::kTimeBased && display.size() >= 2 && display.front() == '{' &&
              display.back() == '}') {
            display = display.substr(1, display.size() - 2);
          }
          found.display = std::string(display);
        }
      }
      const std::string_view hex = std::string_view(line).substr(bar + 1);
      if (hex.size() % 2 != 0) {
        LineError(line_number, "an odd number of hexadecimal digits");
      }
      for (size_t k = 0; k < hex.size(); k += 2) {
        const int high = HexValue(hex[k]), low = HexValue(hex[k + 1]);
        if (high < 0 || low < 0) {
          LineError(line_number, "'" +
                               std::string(1, high < 0 ? hex[k] : hex[k + 1]) + "' is not a hexadecimal digit");
        }
        found.archive.push_back(static_cast<uint8_t>(high << 4 | low));
      }
    }
    if (found.line_count > 0) return found;
  }
  throw ESubtitleError("no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)");
}

std::string AppendBlock(const TSubtitleText& text, TSubtitleFormat format,
                        const std::vector<std::string>& block) {
  std::string out = text.bom;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    if (IsAvatarLine(text.lines[i], format)) continue;
    out += text.lines[i];
    // Every line keeps its own ending; a last line without one gets the
    // file's, so that the block starts on a line of its own.
    out += text.endings[i].empty() ? text.line_ending : text.endings[i];
  }
  for (const std::string& line : block) out += line + text.line_ending;
  return out;
}
