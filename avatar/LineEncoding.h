// Spelling the avatar archive out as two blocks of subtitle lines.
//
// Every byte becomes two upper-case hexadecimal digits. With c = S div 9 (S
// the archive's length), every c bytes make a line pair, and a final pair
// takes what is left (possibly nothing). Frame-based lines start at frame
// 999990, time-based ones at 23:59:50; the line number is written after the
// fixed text ("{9999910}", "23:59:510"). The first pair, when there is one
// before the final pair, also carries the display frames F or time T and the
// position code P:
//   {999990}{999990}F{P}|HEX        23:59:50:{T}{P}|HEX
//   {99999N}{99999N}|HEX            23:59:5N:|HEX
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The most characters of a line that a common player reader keeps, cutting
// the rest silently: of a frame-based line, and of a time-based one.
inline constexpr size_t kFrameLineKept = 2047;
inline constexpr size_t kTimeLineKept = 4095;

// Receives one block's lines; bound to a text box in the window and to the
// output in the command-line tool. A line arrives in pieces, so that lines
// of millions of digits never need a buffer of their own: every Append until
// EndLine belongs to one line. A piece is only valid during the call.
class TLineSink {
 public:
  virtual ~TLineSink() = default;
  virtual void Clear() = 0;
  // Comes before the first piece of each line with the line's length in
  // characters, for sinks that hold lines and would rather not grow them.
  virtual void BeginLine(size_t /*length*/) {}
  virtual void Append(std::string_view piece) = 0;
  virtual void EndLine() = 0;
};

// A sink for consumers that want each line whole.
class TWholeLineSink : public TLineSink {
 public:
  void BeginLine(size_t length) final { line_.reserve(length); }
  void Append(std::string_view piece) final { line_.append(piece); }
  void EndLine() final {
    Add(line_);
    line_.clear();
  }

 protected:
  virtual void Add(std::string_view line) = 0;

 private:
  std::string line_;
};

// Appends bytes to out as upper-case hexadecimal digits, two a byte, as the
// lines spell them.
void AppendHexDigits(std::string& out, std::span<const uint8_t> bytes);

// Adds the line pairs for archive to the two blocks, first the frame-based
// line, then the matching time-based one. Does not clear them.
void EncodeLines(std::span<const uint8_t> archive, std::string_view frames, std::string_view time,
                 std::string_view position, TLineSink& frame_block, TLineSink& time_block);
