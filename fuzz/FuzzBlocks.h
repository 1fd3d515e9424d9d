// The built-in avatar's two blocks of lines, made once for a fuzzer.
#pragma once

#include <string>
#include <vector>

#include "archive/ZlibMultiple.h"
#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/WorkingDirectory.h"

struct TFuzzBlocks {
  std::vector<std::string> frame, time;

  static const TFuzzBlocks& Get() {
    // Built on the first call and shared by all later ones, so the cost of encoding is paid once
    // per process and not for each fuzzed input.
    static const TFuzzBlocks blocks = Make();
    return blocks;
  }

 private:
  class TCollect : public TWholeLineSink {
   public:
    // Holds a reference to the caller's vector, which must outlive the collector.
    explicit TCollect(std::vector<std::string>& lines) : lines_(lines) {}
    void Clear() override { lines_.clear(); }
    void Add(std::string_view line) override { lines_.emplace_back(line); }

   private:
    std::vector<std::string>& lines_;
  };

  static TFuzzBlocks Make() {
    TFuzzBlocks blocks;
    // The two collectors fill the members of blocks directly, so blocks is complete once
    // Regenerate returns.
    TCollect frames(blocks.frame), times(blocks.time);
    TZlibMultiple zip(nullptr);
    const TBitmap avatar = BuiltinAvatar();
    Regenerate({avatar, "{733}{777}", "00:00:30", "L"}, zip, TWorkingDirectory::ForThisRun().Path(), frames, times);
    return blocks;
  }
};
