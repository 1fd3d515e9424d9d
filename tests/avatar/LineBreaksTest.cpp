#include "avatar/LineBreaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// What each search promises, a byte at a time.
const char* SlowLineBreak(const char* from, const char* end) {
  while (from < end && *from != '\n' && *from != '\r') ++from;
  return from;
}

size_t SlowLineEnds(const char* begin, const char* end) {
  size_t lines = 0;
  for (const char* p = begin; p < end; ++p) {
    lines += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
  }
  return lines;
}

const char* SlowMarkedLineStart(const char* from, const char* end) {
  for (const char* p = from; end - p >= 5; ++p) {
    const std::string after(p + 1, 4);
    if ((*p == '\n' || *p == '\r') && (after == "{999" || after == "23:5")) return p + 1;
  }
  return end;
}

// Texts dense in breaks and in the marks' bytes, so that every case falls
// at every place in a block of 16 and at its edges: "\r\n" split across two
// blocks, a '\r' as the last byte, a mark cut off by the end.
TEST(LineBreaks, AgreeWithAByteAtATimeEverywhere) {
  std::mt19937 random(7);
  const std::string dense = "\n\r{99923:5", sparse = "\n\r{99923:5xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
  const std::string unix_lines = std::string("\n{99923:5xxxxxxxxxxxxxxxxxxxxxxxxxxxxx\0", 40);
  for (int text_number = 0; text_number < 600; ++text_number) {
    const std::string& alphabet = text_number % 3 == 0 ? dense : text_number % 3 == 1 ? sparse : unix_lines;
    std::string text(random() % 200, 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const char* end = text.data() + text.size();
    for (const char* from = text.data(); from <= end; ++from) {
      SCOPED_TRACE(testing::Message() << "text " << text_number << " from " << from - text.data());
      ASSERT_EQ(FindLineBreak(from, end), SlowLineBreak(from, end));
      const char* marked = SlowMarkedLineStart(from, end);
      TLineTally tally{.line_ends = 1, .zero = false};
      ASSERT_EQ(FindMarkedLineStart(from, end, &tally), marked);
      ASSERT_EQ(tally.line_ends, 1 + SlowLineEnds(from, marked));
      ASSERT_EQ(tally.zero, std::find(from, marked, '\0') != marked);
    }
  }
}

// Over 255 blocks a lane's count would wrap: a long text counts them all.
TEST(LineBreaks, CountsTheLinesOfALongText) {
  std::string text;
  // Lines of '\n' alone first: the count changes its way at the first '\r'.
  for (int i = 0; i < 100'000; ++i) text += i < 40'000 ? "ab\n" : i % 3 == 0 ? "a\r\n" : i % 3 == 1 ? "\n" : "bc\r";
  const char* end = text.data() + text.size();
  TLineTally tally;
  EXPECT_EQ(FindMarkedLineStart(text.data(), end, &tally), end);
  EXPECT_EQ(tally.line_ends, 100'000u);
}

// Lines ended by '\r' alone: no search runs to the text's end for a '\n' at
// every line (which would take half a minute here, and grows with the square).
TEST(LineBreaks, LinesEndedByCarriageReturnsAloneAreReadOnce) {
  std::string text;
  for (int i = 0; i < 500'000; ++i) text += "a line\r";
  const char* const end = text.data() + text.size();
  size_t lines = 0;
  for (const char* p = text.data(); (p = FindLineBreak(p, end)) != end; ++p) ++lines;
  EXPECT_EQ(lines, 500'000u);
  TLineTally tally;
  EXPECT_EQ(FindMarkedLineStart(text.data(), end, &tally), end);
  EXPECT_EQ(tally.line_ends, 500'000u);
}

}  // namespace
