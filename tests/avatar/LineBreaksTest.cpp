#include "avatar/LineBreaks.h"

#include <gtest/gtest.h>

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
  for (const char* p = from; end - p >= 4; ++p) {
    const std::string after(p + 1, 3);
    if ((*p == '\n' || *p == '\r') && (after == "{99" || after == "23:")) return p + 1;
  }
  return end;
}

// Texts dense in breaks and in the marks' bytes, so that every case falls
// at every place in a block of 16 and at its edges: "\r\n" split across two
// blocks, a '\r' as the last byte, a mark cut off by the end.
TEST(LineBreaks, AgreeWithAByteAtATimeEverywhere) {
  std::mt19937 random(7);
  const std::string alphabet = "\n\r{9923:x";
  for (int text_number = 0; text_number < 300; ++text_number) {
    std::string text(random() % 80, 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const char* end = text.data() + text.size();
    for (const char* from = text.data(); from <= end; ++from) {
      SCOPED_TRACE(testing::Message() << "text " << text_number << " from " << from - text.data());
      ASSERT_EQ(FindLineBreak(from, end), SlowLineBreak(from, end));
      ASSERT_EQ(CountLineEnds(from, end), SlowLineEnds(from, end));
      ASSERT_EQ(FindMarkedLineStart(from, end), SlowMarkedLineStart(from, end));
    }
  }
}

// Over 255 blocks a lane's count would wrap: a long text counts them all.
TEST(LineBreaks, CountsTheLinesOfALongText) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += i % 3 == 0 ? "a\r\n" : i % 3 == 1 ? "\n" : "bc\r";
  EXPECT_EQ(CountLineEnds(text.data(), text.data() + text.size()), 100'000u);
}

}  // namespace
