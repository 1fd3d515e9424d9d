// What the lines of an avatar come to: the archive's size and the length of
// the lines beside what a common player keeps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "avatar/LineEncoding.h"
#include "platform/Bitmap.h"

// The texts the first line of each block carries.
struct TLineText {
  std::string frames = "{733}{777}";
  std::string time = "00:00:30";
  std::string position = "L";
};

// A block's longest line, and how many of its lines are longer than a
// common player keeps of a line of that block's kind.
struct TBlockLengths {
  size_t longest = 0;
  size_t too_long = 0;
  // Counts a line of that length, of a block whose lines a player keeps
  // up to kept characters.
  void Count(size_t length, size_t kept) {
    longest = std::max(longest, length);
    too_long += length > kept;
  }
};

// Passes a block's lines on to sink (nullptr: drops them), measuring each
// line against what a player keeps of it (kept characters) as it comes.
class TMeasuredSink : public TLineSink {
 public:
  TMeasuredSink(TLineSink* sink, size_t kept) : sink_(sink), kept_(kept) {}
  void Clear() override;
  void BeginLine(size_t length) override;
  void Append(std::string_view piece) override;
  void EndLine() override;
  const TBlockLengths& Lengths() const { return lengths_; }

 private:
  TLineSink* sink_;
  size_t kept_;
  TBlockLengths lengths_;
};

struct TLineMeasure {
  size_t archive_bytes = 0;
  TBlockLengths frame, time;
  size_t Longest() const { return std::max(frame.longest, time.longest); }
};

// Makes both blocks of the avatar's lines, as the window and encode do,
// and measures them.
TLineMeasure MeasureLines(const TBitmap& avatar, const TLineText& text);

