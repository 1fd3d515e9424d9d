// Subtitle files as the avatar lines meet them: telling frame-based from
// time-based files, finding the avatar lines at the end of the time line,
// reading them back into the archive, and adding a block to a file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exception.h"

class ESubtitleError : public Exception {
 public:
  using Exception::Exception;
};

enum class TSubtitleFormat { kFrameBased, kTimeBased };

// A subtitle file split into lines, keeping what is needed to put it back
// together byte for byte.
struct TSubtitleText {
  std::string bom;                  // a UTF-8 byte order mark, if the file had one
  std::vector<std::string> lines;   // without their line endings
  std::vector<std::string> endings; // each line's own ending; "" for a last line without one
  std::string line_ending;          // the file's first ending ("\n" for a file without any)
};

// Splits the bytes; refuses UTF-16 files (by their byte order mark or their
// zero bytes) with a message saying so.
TSubtitleText SplitSubtitle(std::string_view bytes);

// The format the file's own lines show; avatar lines are not counted.
// Raises ESubtitleError when no line looks like either form.
TSubtitleFormat DetectFormat(const TSubtitleText& text);

// Whether a line is an avatar line of the given format: "{99999N}{99999N}..."
// or "23:59:5N:..." with N a whole number. Sets number when it is.
bool IsAvatarLine(std::string_view line, TSubtitleFormat format, uint64_t* number = nullptr);

struct TAvatarLines {
  TSubtitleFormat format = TSubtitleFormat::kFrameBased;
  size_t first_line = 0;      // 1-based line number in the file
  size_t line_count = 0;
  std::string display;        // the frame range or the display time, when carried
  std::string position;       // "L", "R", "LR" or "C", when carried
  std::vector<uint8_t> archive;
};

// Finds the avatar lines (frame-based ones first, else time-based ones),
// checks that they are numbered 0, 1, 2, ... in file order with nothing
// else among them, and joins their hex digits. Raises ESubtitleError naming
// the line for anything out of order, missing or not hexadecimal, and when
// the file has no avatar lines at all.
TAvatarLines FindAvatarLines(const TSubtitleText& text);

// The file's bytes with its avatar lines (if any) removed and block's lines
// added at the end, in the file's own line ending; a last line without an
// ending gets one first.
std::string AppendBlock(const TSubtitleText& text, TSubtitleFormat format,
                        const std::vector<std::string>& block);
