#include "avatar/LineMeasure.h"

#include <optional>

#include "archive/ZlibMultiple.h"
#include "avatar/LineEncoding.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleFile.h"
#include "platform/WorkingDirectory.h"

namespace {

// Counts a block's lines as they come; keeps the frame-based lines' digits
// count, which is the archive's size.
class TMeasuringSink : public TWholeLineSink {
 public:
  TMeasuringSink(size_t kept, TBlockLengths& lengths, size_t* archive_bytes)
      : kept_(kept), lengths_(lengths), archive_bytes_(archive_bytes) {}
  void Clear() override {
    lengths_ = TBlockLengths();
    if (archive_bytes_ != nullptr) *archive_bytes_ = 0;
  }
  void Add(std::string_view line) override {
    lengths_.longest = std::max(lengths_.longest, line.size());
    lengths_.too_long += line.size() > kept_;
    if (archive_bytes_ == nullptr) return;
    const std::optional<TAvatarLine> parsed = ParseAvatarLine(line, TSubtitleFormat::kFrameBased);
    if (parsed) *archive_bytes_ += parsed->digits.size() / 2;
  }

 private:
  size_t kept_;
  TBlockLengths& lengths_;
  size_t* archive_bytes_;
};

}  // namespace

TLineMeasure MeasureLines(const TBitmap& avatar, const TLineText& text) {
  TLineMeasure measure;
  TMeasuringSink frames(kFrameLineKept, measure.frame, &measure.archive_bytes);
  TMeasuringSink times(kTimeLineKept, measure.time, nullptr);
  TZlibMultiple zip(nullptr);
  Regenerate({avatar, text.frames, text.time, text.position}, zip, TWorkingDirectory::ForThisRun().Path(), frames,
             times);
  return measure;
}

