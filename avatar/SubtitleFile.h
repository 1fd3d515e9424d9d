// Subtitle files as the avatar lines meet them: telling frame-based from
// time-based files, finding the avatar lines at the end of the time line,
// reading them back into the archive, and adding a block to a file's bytes.
//
// A file is never copied line by line: lines are read as views into its
// bytes, so a file of millions of short lines costs no more than its size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/LineBreaks.h"
#include "platform/Exception.h"

class ESubtitleError : public Exception {
 public:
  using Exception::Exception;
};

// The ASS form carries the avatar as an overlay (see AssOverlay.h), never
// as lines: DetectFormat never gives it.
enum class TSubtitleFormat { kFrameBased, kTimeBased, kAss };

// A subtitle file's bytes, with what is needed to put it back together byte
// for byte. It views the bytes given to SplitSubtitle, which must outlive it.
struct TSubtitleText {
  std::string_view bom;          // a UTF-8 byte order mark, if the file had one
  std::string_view body;         // everything after it
  std::string_view line_ending;  // the file's first ending ("\n" for a file without any)
};

// Reads a text's lines in order, each without and with its own ending ("\r\n",
// "\r" or "\n"; empty for a last line without one).
class TLineReader {
 public:
  explicit TLineReader(const TSubtitleText& text) : rest_(text.body) {}
  bool Next(std::string_view& line, std::string_view& ending);

 private:
  std::string_view rest_;
};

// Refuses UTF-16 files (by their byte order mark, or the zero bytes of
// mostly ASCII text) with a message saying so, and files whose bytes are
// not text (zero bytes, many control characters) as not subtitle files.
TSubtitleText SplitSubtitle(std::string_view bytes);

// Raises what SplitSubtitle raises for bytes that are not text, for a
// reader that meets them further on.
[[noreturn]] void RefuseAsNotText();

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexValue(char c);

// The format the file's own lines show; avatar lines are not counted.
// Raises ESubtitleError when no line looks like either form. Where the
// first whole avatar line of that format starts in text.body (body.size()
// when none) goes to first_avatar_line when asked for, found on the way.
TSubtitleFormat DetectFormat(const TSubtitleText& text, size_t* first_avatar_line = nullptr);

// The parts of a line in the avatar form of format: the numbering
// ("{99999N}{99999N}" or "23:59:5N:", N a whole number without leading
// zeros), then for line 0 anything up to its last '|' (the display frames or
// time and the position), for every other line a '|' at once, then the
// digits. The digits are not checked here.
struct TAvatarLine {
  uint64_t number = 0;
  std::string_view head;
  std::string_view digits;
};
std::optional<TAvatarLine> ParseAvatarLine(std::string_view line, TSubtitleFormat format);

// Whether a line is a whole avatar line: that form with nothing but
// hexadecimal digits after the '|'. Only such lines are ever taken out of a
// file; a film's own line at 23:59:55 is not one.
bool IsAvatarLine(std::string_view line, TSubtitleFormat format);

struct TAvatarLines {
  TSubtitleFormat format = TSubtitleFormat::kFrameBased;
  size_t first_line = 0;      // 1-based line number in the file
  size_t line_count = 0;
  std::string display;        // the frame range or the display time, when carried
  std::string position;       // "L", "R", "LR" or "C", when carried
  std::vector<uint8_t> archive;
};

// Where the first whole avatar line of format (see IsAvatarLine) starts in
// text.body; body.size() when there is none.
size_t FirstAvatarLineAt(const TSubtitleText& text, TSubtitleFormat format);

// Where the first line in either avatar form (see ParseAvatarLine) starts in
// body, which starts a line; body.size() when there is none. No line before
// it matters to FindAvatarLines. What the bytes before it hold (how many
// lines end there, a zero byte) goes to tally when asked for.
size_t FirstAvatarFormLineAt(std::string_view body, TLineTally* tally = nullptr);

// Finds the avatar lines (frame-based ones first, else time-based ones),
// checks that they are numbered 0, 1, 2, ... in file order with nothing
// else among them, and joins their hex digits. Raises ESubtitleError naming
// the line for anything out of order, missing or not hexadecimal, and when
// the file has no avatar lines at all. lines_before: how many lines of the
// file come before text.body, when it holds only the file's last lines
// (from FirstAvatarFormLineAt on, say).
TAvatarLines FindAvatarLines(const TSubtitleText& text, size_t lines_before = 0);

// The file's bytes with its avatar lines (if any) removed and block's lines
// added at the end, in the file's own line ending; a last line without an
// ending gets one first. How many lines were removed goes to removed when
// asked for.
std::string AppendBlock(const TSubtitleText& text, TSubtitleFormat format,
                        const std::vector<std::string>& block, size_t* removed = nullptr);

// The same bytes, as the file's own first kept bytes (its byte order mark
// included) and what follows them: the lines up to the first avatar line, or
// to a last line without an ending, are the file's as they stand, and need
// no copy.
struct TAppendedBlock {
  size_t kept = 0;
  std::string tail;
};
// first_avatar_line: where FirstAvatarLineAt says, when known already.
TAppendedBlock AppendBlockAfter(const TSubtitleText& text, TSubtitleFormat format,
                                const std::vector<std::string>& block, size_t* removed = nullptr,
                                std::optional<size_t> first_avatar_line = std::nullopt);
