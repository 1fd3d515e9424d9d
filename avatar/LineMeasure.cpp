/*
 * Measures line lengths by running the archive builder and the line encoder into two sinks that
 * add up piece sizes and write their totals straight into the result.
 */
#include "avatar/LineMeasure.h"

#include "archive/ZlibMultiple.h"
#include "avatar/LineEncoding.h"
#include "avatar/Regeneration.h"
#include "platform/WorkingDirectory.h"

namespace {

// Counts a block's lines as they come, holding none of them.
class TMeasuringSink : public TLineSink {
 public:
  TMeasuringSink(size_t kept, TBlockLengths& lengths) : kept_(kept), lengths_(lengths) {}
  void Clear() override {}
  void Append(std::string_view piece) override { length_ += piece.size(); }
  void EndLine() override {
    lengths_.Count(length_, kept_);
    // A line may come in several pieces: 20 and 30 characters count as one line of 50, and the
    // next must start from 0 again.
    length_ = 0;
  }

 private:
  size_t kept_;
  TBlockLengths& lengths_;
  size_t length_ = 0;
};

}  // namespace

TLineMeasure MeasureLines(const TBitmap& avatar, const TLineText& text) {
  TLineMeasure measure;
  // Both sinks keep references into measure, so it has to be declared before them.
  TMeasuringSink frames(kFrameLineKept, measure.frame), times(kTimeLineKept, measure.time);
  TZlibMultiple zip(nullptr);
  Regenerate(
      {avatar, text.frames, text.time, text.position}, zip, TWorkingDirectory::ForThisRun().Path(), [] {},
      [&](std::span<const uint8_t> archive) {
        measure.archive_bytes = archive.size();
        EncodeLines(archive, text.frames, text.time, text.position, frames, times);
      });
  return measure;
}
