// How tressling-cli words what it made: the warnings of long lines and
// large overlays, and the sink that writes a block's lines.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/LineEncoding.h"
#include "avatar/LineMeasure.h"
#include "avatar/SubtitleFile.h"
#include "prepare/PrepareOptions.h"

// The warning for a block whose lines a common player cuts, if any.
void WarnOfLongLines(TSubtitleFormat format, const TBlockLengths& lengths, std::ostream& err);

// The warning for an overlay of much text, for the file named (with ": ").
void WarnOfLargeOverlay(const std::string& file, size_t bytes, std::ostream& err);

// The position code in words: "left", "right", "left and right", "center".
const char* PositionName(const std::string& code);

// "#RRGGBB".
std::string HexColour(uint32_t colour);

// The warning for an overlay shrunk to stand beside the line (percent:
// its scale), for the file named (with ": ").
void WarnOfShrunkOverlay(const std::string& file, const std::string& percent, std::ostream& err);

// What prepare made: size, depth, colours, the key colour and the padding.
void ReportPrepared(const TPrepared& prepared, std::ostream& report);

// Writes each line as it comes.
class TStreamSink : public TLineSink {
 public:
  explicit TStreamSink(std::ostream* out) : out_(out) {}
  void Clear() override {}
  void Append(std::string_view piece) override;
  void EndLine() override;

 private:
  std::ostream* out_;
};

