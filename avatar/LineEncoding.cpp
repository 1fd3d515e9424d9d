#include "avatar/LineEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

// "00", "01", ... "FF": one table look-up per byte.
constexpr std::array<char, 512> MakeHexPairs() {
  std::array<char, 512> pairs{};
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 256; ++i) {
    pairs[2 * i] = kDigits[i >> 4];
    pairs[2 * i + 1] = kDigits[i & 15];
  }
  return pairs;
}
constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

// One line under construction, in a buffer sized once for the longest line,
// so that building a line of millions of digits allocates nothing and
// writes every byte once.
class LineBuffer {
 public:
  explicit LineBuffer(size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {}

  void Clear() { length_ = 0; }
  LineBuffer& operator<<(std::string_view text) {
    Reserve(text.size());
    std::memcpy(buffer_.get() + length_, text.data(), text.size());
    length_ += text.size();
    return *this;
  }
  void AppendHex(std::span<const uint8_t> bytes) {
    Reserve(2 * bytes.size());
    char* out = buffer_.get() + length_;
    for (const uint8_t byte : bytes) {
      std::memcpy(out, &kHexPairs[2 * byte], 2);
      out += 2;
    }
    length_ += 2 * bytes.size();
  }
  std::string_view View(size_t from = 0) const { return {buffer_.get() + from, length_ - from}; }
  size_t Length() const { return length_; }

 private:
  void Reserve(size_t more) {
    if (length_ + more <= capacity_) return;
    const size_t capacity = std::max(length_ + more, 2 * capacity_);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), buffer_.get(), length_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t length_ = 0;
};

class PairWriter {
 public:
  PairWriter(std::string_view frames, std::string_view time, std::string_view position,
             TLineSink& frame_block, TLineSink& time_block, size_t chunk)
      : frames_(frames), time_(time), position_(position), frame_block_(frame_block),
        time_block_(time_block),
        frame_line_(2 * chunk + frames.size() + position.size() + 48),
        time_line_(2 * chunk + time.size() + position.size() + 48) {}

  // The digits are spelled once, into the frame-based line, and copied from
  // there into the time-based one.
  void Add(bool first, uint64_t number, std::span<const uint8_t> bytes) {
    const std::string n = first ? "0" : std::to_string(number);
    frame_line_.Clear();
    frame_line_ << "{99999" << n << "}{99999" << n << "}";
    if (first) frame_line_ << frames_ << "{" << position_ << "}";
    frame_line_ << "|";
    const size_t hex_at = frame_line_.Length();
    frame_line_.AppendHex(bytes);
    frame_block_.Add(frame_line_.View());

    time_line_.Clear();
    time_line_ << "23:59:5" << n << ":";
    if (first) time_line_ << "{" << time_ << "}{" << position_ << "}";
    time_line_ << "|" << frame_line_.View(hex_at);
    time_block_.Add(time_line_.View());
  }

 private:
  std::string_view frames_, time_, position_;
  TLineSink& frame_block_;
  TLineSink& time_block_;
  LineBuffer frame_line_;
  LineBuffer time_line_;
};

}  // namespace

void EncodeLines(std::span<const uint8_t> archive, std::string_view frames, std::string_view time,
                 std::string_view position, TLineSink& frame_block, TLineSink& time_block) {
  const uint64_t size = archive.size();
  // The chunk length is a 32-bit signed count of the 64-bit size; archives
  // this program can make stay far below its limit.
  const auto chunk = static_cast<int32_t>(size / 9);
  PairWriter writer(frames, time, position, frame_block, time_block, chunk > 0 ? static_cast<size_t>(chunk) : size);

  // A countdown from c that fires each time it reaches zero: every c bytes
  // when c > 0; never when c = 0 (it only goes below zero).
  uint64_t number = 0;
  uint64_t at = 0;
  if (chunk > 0) {
    for (; size - at >= static_cast<uint64_t>(chunk); at += static_cast<uint64_t>(chunk)) {
      writer.Add(number == 0, number, archive.subspan(at, static_cast<size_t>(chunk)));
      ++number;
    }
  }
  writer.Add(false, number, archive.subspan(at));
}
