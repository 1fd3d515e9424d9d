#include "avatar/SubtitleFile.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// A plain range test accepts a char of any value, negative ones included, and does not depend on
// the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How each form's avatar lines begin: "{99999N}{99999N}", "23:59:5N:".
constexpr std::string_view kFrameMark = "{99999", kTimeMark = "23:59:5";

// Reads a run of digits at text[at...]; false when there is none.
bool Digits(std::string_view text, size_t& at, std::string_view* digits) {
  const size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  // Without a digit, both at and digits are left as they were.
  if (at == start) return false;
  if (digits) *digits = text.substr(start, at - start);
  return true;
}

bool Consume(std::string_view text, size_t& at, std::string_view expected) {
  // at never passes the end of text, which substr requires; near the end substr gives a shorter
  // piece, which then compares unequal.
  if (text.substr(at, expected.size()) != expected) return false;
  at += expected.size();
  return true;
}

// "{a}{b}" at the start of the line (b may be empty, as some files have it).
bool IsFrameLine(std::string_view line) {
  // Read a character at a time: every line of a film is asked.
  const size_t size = line.size();
  size_t at = 1;
  if (size == 0 || line[0] != '{') return false;
  while (at < size && IsDigit(line[at])) ++at;
  if (at == 1 || at + 1 >= size || line[at] != '}' || line[at + 1] != '{') return false;
  at += 2;
  while (at < size && IsDigit(line[at])) ++at;
  return at < size && line[at] == '}';
}

// "h:mm:ss:", "hh:mm:ss=" and the like at the start of the line.
bool IsTimeLine(std::string_view line) {
  size_t at = 0;
  std::string_view hours, minutes, seconds;
  // One or two digits for the hours, exactly two for the rest: "1:02:03:Text" passes. The size
  // test guards line[at] when the line ends after the seconds.
  return Digits(line, at, &hours) && hours.size() <= 2 && Consume(line, at, ":") &&
         Digits(line, at, &minutes) && minutes.size() == 2 && Consume(line, at, ":") &&
         Digits(line, at, &seconds) && seconds.size() == 2 && at < line.size() &&
         (line[at] == ':' || line[at] == '=');
}

[[noreturn]] void LineError(size_t line_number, TText what) {
  throw ESubtitleError(Said("line %1: %2", line_number, std::move(what)));
}

bool IsHexDigits(std::string_view digits) {
  // An empty run passes, so an avatar line with nothing after its '|' still counts as one.
  for (const char c : digits) {
    if (HexValue(c) < 0) return false;
  }
  return true;
}

// UTF-16 by its byte order mark, or by the zero bytes of text that is
// mostly ASCII: in most pairs of bytes one is zero, always on the same side.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const size_t pairs = std::min<size_t>(bytes.size(), 4096) / 2;
  size_t low_zero = 0, high_zero = 0;  // the zero byte second (little-endian ASCII) or first
  for (size_t i = 0; i < pairs; ++i) {
    const bool first = bytes[2 * i] == '\0', second = bytes[2 * i + 1] == '\0';
    low_zero += second && !first;
    high_zero += first && !second;
  }
  // Of 100 pairs at least 75 must have their zero on one side, and none may have it on the other.
  // A pair of two zeros counts for neither side.
  return pairs > 0 && std::max(low_zero, high_zero) * 4 >= pairs * 3 && std::min(low_zero, high_zero) == 0;
}

// Text holds no zero byte, and few control characters but the line breaks,
// tabs and form feeds text uses.
bool LooksLikeText(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 64 * 1024);
  size_t controls = 0;
  for (const char c : head) {
    // Without the cast, a signed char of 0x80 or above, common in 8-bit code pages, would be
    // negative and count as a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return false;
    controls += byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && byte != 0x1A &&
                byte != 0x1B;
  }
  // Control characters are counted in the first 64 KB only and may be at most 1 in 100, so a text
  // under 100 bytes may have none. A zero byte is refused anywhere in the file. Empty input
  // passes.
  return bytes.find('\0') == std::string_view::npos && controls * 100 <= head.size();
}

// The lines of a body that begin with the numbering of an avatar line, of
// either form, in order: found by their marks at line starts, the other
// lines never read.
class TMarkedLines {
 public:
  explicit TMarkedLines(std::string_view body) : begin_(body.data()), end_(body.data() + body.size()) {}

  // The start of the next marked line, and the form its mark is of; false
  // when there is none.
  bool Next(size_t& at, TSubtitleFormat& format) {
    for (;;) {
      const char* start = begin_;
      if (first_done_) {
        start = FindMarkedLineStart(next_, end_, &tally_);
        if (start == end_) return false;
      }
      first_done_ = true;
      next_ = start;
      if (Marked(start, kFrameMark)) {
        format = TSubtitleFormat::kFrameBased;
      } else if (Marked(start, kTimeMark)) {
        format = TSubtitleFormat::kTimeBased;
      } else {
        continue;
      }
      at = static_cast<size_t>(start - begin_);
      return true;
    }
  }

  // The bytes before the last start Next gave (the whole body, once it gave
  // none).
  const TLineTally& Tally() const { return tally_; }

 private:
  bool Marked(const char* p, std::string_view mark) const {
    if (end_ - p < static_cast<ptrdiff_t>(mark.size())) return false;
    for (size_t i = 0; i < mark.size(); ++i) {
      if (p[i] != mark[i]) return false;
    }
    return true;
  }

  const char* begin_;
  const char* end_;
  const char* next_ = nullptr;  // where the search for the next line start goes on
  bool first_done_ = false;
  TLineTally tally_;
};

// The line that starts at at, without its ending.
std::string_view LineAt(std::string_view body, size_t at) {
  const std::string_view rest = body.substr(at);
  return rest.substr(0, rest.find_first_of("\r\n"));
}

}  // namespace

bool TLineReader::Next(std::string_view& line, std::string_view& ending) {
  if (rest_.empty()) return false;
  const char* begin = rest_.data();
  const char* found = FindLineBreak(begin, begin + rest_.size());
  const size_t end = static_cast<size_t>(found - begin);
  if (end == rest_.size()) {
    line = rest_;
    ending = {};
    rest_ = {};
    return true;
  }
  line = rest_.substr(0, end);
  ending = rest_.substr(end, rest_.substr(end, 2) == "\r\n" ? 2 : 1);
  rest_.remove_prefix(end + ending.size());
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void RefuseAsNotText() { throw ESubtitleError(Said("not a subtitle file: its bytes are not text")); }

TSubtitleText SplitSubtitle(std::string_view bytes) {
  if (LooksLikeUtf16(bytes)) {
    throw ESubtitleError(Said("UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page"));
  }
  if (!LooksLikeText(bytes)) RefuseAsNotText();
  TSubtitleText text;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    text.bom = bytes.substr(0, 3);
    bytes.remove_prefix(3);
  }
  text.body = bytes;
  text.line_ending = "\n";
  const size_t end = bytes.find_first_of("\r\n");
  if (end != std::string_view::npos) text.line_ending = bytes.substr(end, bytes.substr(end, 2) == "\r\n" ? 2 : 1);
  return text;
}

TSubtitleFormat DetectFormat(const TSubtitleText& text, size_t* first_avatar_line) {
  size_t frames = 0, times = 0;
  size_t first_frame_avatar = text.body.size(), first_time_avatar = text.body.size();
  TLineReader reader(text);
  std::string_view line, ending;
  while (reader.Next(line, ending)) {
    const size_t at = static_cast<size_t>(line.data() - text.body.data());
    // Most lines are the film's own: two bytes tell them from avatar lines.
    const bool maybe_avatar = line.size() > 1 && ((line[0] == '{' && line[1] == '9') || (line[0] == '2' && line[1] == '3'));
    if (maybe_avatar && IsAvatarLine(line, TSubtitleFormat::kFrameBased)) {
      first_frame_avatar = std::min(first_frame_avatar, at);
      continue;
    }
    if (maybe_avatar && IsAvatarLine(line, TSubtitleFormat::kTimeBased)) {
      first_time_avatar = std::min(first_time_avatar, at);
      continue;
    }
    frames += IsFrameLine(line);
    times += IsTimeLine(line);
  }
  if (frames == 0 && times == 0) {
    throw ESubtitleError(Said("cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text"));
  }
  if (frames == times) {
    throw ESubtitleError(Said("cannot tell the subtitle format: as many lines look frame-based as time-based"));
  }
  const TSubtitleFormat format = frames > times ? TSubtitleFormat::kFrameBased : TSubtitleFormat::kTimeBased;
  if (first_avatar_line != nullptr) {
    *first_avatar_line = format == TSubtitleFormat::kFrameBased ? first_frame_avatar : first_time_avatar;
  }
  return format;
}

std::optional<TAvatarLine> ParseAvatarLine(std::string_view line, TSubtitleFormat format) {
  size_t at = 0;
  std::string_view first, second;
  if (format == TSubtitleFormat::kFrameBased) {
    if (!(Consume(line, at, kFrameMark) && Digits(line, at, &first) && Consume(line, at, "}") &&
          Consume(line, at, kFrameMark) &&
          Digits(line, at, &second) && Consume(line, at, "}") && first == second)) {
      return std::nullopt;
    }
  } else if (!(Consume(line, at, kTimeMark) && Digits(line, at, &first) && Consume(line, at, ":"))) {
    return std::nullopt;
  }
  if (first.size() > 1 && first[0] == '0') return std::nullopt;  // numbers are written without leading zeros
  if (first.size() > 18) return std::nullopt;
  TAvatarLine parsed;
  parsed.number = std::stoull(std::string(first));
  const size_t bar = parsed.number == 0 ? line.rfind('|') : at;
  if (bar == std::string_view::npos || bar < at || bar >= line.size() || line[bar] != '|') return std::nullopt;
  parsed.head = line.substr(at, bar - at);
  parsed.digits = line.substr(bar + 1);
  return parsed;
}

bool IsAvatarLine(std::string_view line, TSubtitleFormat format) {
  const std::optional<TAvatarLine> parsed = ParseAvatarLine(line, format);
  return parsed && IsHexDigits(parsed->digits);
}

size_t FirstAvatarLineAt(const TSubtitleText& text, TSubtitleFormat format) {
  TMarkedLines marked(text.body);
  size_t at = 0;
  TSubtitleFormat form{};
  while (marked.Next(at, form)) {
    if (form == format && IsAvatarLine(LineAt(text.body, at), format)) return at;
  }
  return text.body.size();
}

size_t FirstAvatarFormLineAt(std::string_view body, TLineTally* tally) {
  TMarkedLines marked(body);
  size_t at = body.size();
  TSubtitleFormat form{};
  while (marked.Next(at, form) && !ParseAvatarLine(LineAt(body, at), form)) at = body.size();
  if (tally != nullptr) *tally = marked.Tally();
  return at;
}

TAvatarLines FindAvatarLines(const TSubtitleText& text, size_t lines_before) {
  // Where the first line in each avatar form starts, and how many lines come
  // before it: frame-based ones win.
  struct TStart {
    size_t at;
    size_t lines_before;
  };
  std::optional<TStart> starts[2];
  {
    TMarkedLines marked(text.body);
    size_t at = 0;
    TSubtitleFormat form{};
    while (!starts[0] && marked.Next(at, form)) {
      std::optional<TStart>& start = starts[form == TSubtitleFormat::kFrameBased ? 0 : 1];
      if (!start && ParseAvatarLine(LineAt(text.body, at), form)) start = TStart{at, marked.Tally().line_ends};
    }
  }
  for (const TSubtitleFormat format : {TSubtitleFormat::kFrameBased, TSubtitleFormat::kTimeBased}) {
    TAvatarLines found;
    found.format = format;
    uint64_t expected = 0;
    // Read from the first line in the avatar form: no line before it is one.
    const std::optional<TStart> first = starts[format == TSubtitleFormat::kFrameBased ? 0 : 1];
    if (!first) continue;
    const size_t start = first->at;
    TSubtitleText rest = text;
    rest.body = text.body.substr(start);
    TLineReader reader(rest);
    std::string_view line, ending;
    for (size_t line_number = 1 + lines_before + first->lines_before; reader.Next(line, ending); ++line_number) {
      const std::optional<TAvatarLine> parsed = ParseAvatarLine(line, format);
      if (!parsed) {
        if (found.line_count > 0 && !line.empty()) {
          LineError(line_number, Said("the avatar lines are interrupted by other text"));
        }
        continue;
      }
      if (parsed->number != expected) {
        LineError(line_number,
                  Said("avatar line %1 where line %2 belongs (lines missing or out of order)", parsed->number, expected));
      }
      if (found.line_count == 0) found.first_line = line_number;
      ++found.line_count;
      ++expected;
      // The first line may carry the display frames or time and the position:
      // "{733}{777}{L}" or "{00:00:30}{L}".
      const std::string_view head = parsed->head;
      const size_t open = head.rfind('{');
      if (parsed->number == 0 && open != std::string_view::npos && head.back() == '}') {
        found.position = std::string(head.substr(open + 1, head.size() - open - 2));
        std::string_view display = head.substr(0, open);
        if (format == TSubtitleFormat::kTimeBased && display.size() >= 2 && display.front() == '{' &&
            display.back() == '}') {
          display = display.substr(1, display.size() - 2);
        }
        found.display = std::string(display);
      }
      const std::string_view hex = parsed->digits;
      if (hex.size() % 2 != 0) {
        LineError(line_number, Said("an odd number of hexadecimal digits"));
      }
      for (size_t k = 0; k < hex.size(); k += 2) {
        const int high = HexValue(hex[k]), low = HexValue(hex[k + 1]);
        if (high < 0 || low < 0) {
          LineError(line_number, Said("'%1' is not a hexadecimal digit", std::string(1, high < 0 ? hex[k] : hex[k + 1])));
        }
        found.archive.push_back(static_cast<uint8_t>(high << 4 | low));
      }
    }
    if (found.line_count > 0) return found;
  }
  throw ESubtitleError(Said("no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)"));
}

std::string AppendBlock(const TSubtitleText& text, TSubtitleFormat format,
                        const std::vector<std::string>& block, size_t* removed) {
  const TAppendedBlock appended = AppendBlockAfter(text, format, block, removed);
  std::string out(text.body.data() - text.bom.size(), appended.kept);
  return out += appended.tail;
}

TAppendedBlock AppendBlockAfter(const TSubtitleText& text, TSubtitleFormat format,
                                const std::vector<std::string>& block, size_t* removed,
                                std::optional<size_t> first_avatar_line) {
  TAppendedBlock appended;
  // The lines before the first avatar line, and before a last line without
  // an ending, stand as they are: they need not be read.
  const size_t last_break = text.body.find_last_of("\r\n");
  const size_t last_line = last_break == std::string_view::npos ? 0 : last_break + 1;
  const size_t first = first_avatar_line ? *first_avatar_line : FirstAvatarLineAt(text, format);
  const size_t from = std::min(first, last_line);
  appended.kept = text.bom.size() + from;
  TSubtitleText rest = text;
  rest.body = text.body.substr(from);
  TLineReader reader(rest);
  std::string_view line, ending;
  // The file's own lines as they stand, up to the first that changes.
  bool read = false;
  while ((read = reader.Next(line, ending))) {
    if (ending.empty() || IsAvatarLine(line, format)) break;
    appended.kept += line.size() + ending.size();
  }
  size_t block_size = 0;
  for (const std::string& line : block) block_size += line.size() + text.line_ending.size();
  std::string& out = appended.tail;
  out.reserve(text.bom.size() + text.body.size() + text.line_ending.size() + block_size - appended.kept);
  size_t avatar_lines = 0;
  for (; read; read = reader.Next(line, ending)) {
    if (IsAvatarLine(line, format)) {
      ++avatar_lines;
      continue;
    }
    out += line;
    // Every line keeps its own ending; a last line without one gets the
    // file's, so that the block starts on a line of its own.
    out += ending.empty() ? text.line_ending : ending;
  }
  for (const std::string& line : block) {
    out += line;
    out += text.line_ending;
  }
  if (removed != nullptr) *removed = avatar_lines;
  return appended;
}
