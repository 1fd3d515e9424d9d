// How tressling-cli words what it made: the warnings of long lines and
// large overlays, and the sinks that write or keep a block's lines while
// counting their lengths.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/LineEncoding.h"
#include "avatar/LineMeasure.h"
#include "prepare/PrepareOptions.h"

// The warning for a block of the kind named, when any line is longer than
// a common player keeps (kept characters).
void WarnOfLongLines(const char* kind, size_t kept, const TBlockLengths& lengths, std::ostream& err);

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

// How many lines of a block are longer than a player keeps, and the longest.
class TLineLengths {
 public:
  explicit TLineLengths(size_t kept) : kept_(kept) {}
  void Count(size_t length) { lengths_.Count(length, kept_); }
  void Warn(const char* kind, std::ostream& err) const { WarnOfLongLines(kind, kept_, lengths_, err); }

 private:
  size_t kept_;
  TBlockLengths lengths_;
};

// Writes each line as it comes, counting the lines' lengths.
class TStreamSink : public TLineSink {
 public:
  TStreamSink(std::ostream* out, size_t kept) : out_(out), lengths_(kept) {}
  void Clear() override {}
  void Append(std::string_view piece) override;
  void EndLine() override;
  const TLineLengths& Lengths() const { return lengths_; }

 private:
  std::ostream* out_;
  size_t line_length_ = 0;
  TLineLengths lengths_;
};

// A sink that drops its lines, for the block that is not wanted.
class TNullSink : public TLineSink {
 public:
  void Clear() override {}
  void Append(std::string_view) override {}
  void EndLine() override {}
};

// Keeps a block's lines, counting their lengths.
class TVectorSink : public TWholeLineSink {
 public:
  explicit TVectorSink(size_t kept) : lengths(kept) {}
  void Clear() override { lines.clear(); }
  void Add(std::string_view line) override {
    lines.emplace_back(line);
    lengths.Count(line.size());
  }
  std::vector<std::string> lines;
  TLineLengths lengths;
};
