#include "avatar/LineEncoding.h"

#include <array>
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

void AppendHex(std::string& line, std::span<const uint8_t> bytes) {
  const size_t at = line.size();
  line.resize(at + 2 * bytes.size());
  char* out = line.data() + at;
  for (const uint8_t byte : bytes) {
    *out++ = kHexPairs[2 * byte];
    *out++ = kHexPairs[2 * byte + 1];
  }
}

class PairWriter {
 public:
  PairWriter(std::string_view frames, std::string_view time, std::string_view position,
             TLineSink& frame_block, TLineSink& time_block, size_t chunk)
      : frames_(frames), time_(time), position_(position), frame_block_(frame_block),
        time_block_(time_block) {
    line_.reserve(2 * chunk + frames.size() + time.size() + position.size() + 40);
  }

  void Add(bool first, uint64_t number, std::span<const uint8_t> bytes) {
    const std::string n = first ? "0" : std::to_string(number);
    line_.assign("{99999").append(n).append("}{99999").append(n).append("}");
    if (first) line_.append(frames_).append("{").append(position_).append("}");
    line_.append("|");
    AppendHex(line_, bytes);
    frame_block_.Add(line_);

    line_.assign("23:59:5").append(n).append(":");
    if (first) line_.append("{").append(time_).append("}{").append(position_).append("}");
    line_.append("|");
    AppendHex(line_, bytes);
    time_block_.Add(line_);
  }

 private:
  std::string_view frames_, time_, position_;
  TLineSink& frame_block_;
  TLineSink& time_block_;
  std::string line_;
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
