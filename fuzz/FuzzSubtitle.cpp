// Feeds arbitrary bytes to the subtitle-file reader as decode and append
// meet a user's film: splitting the lines, finding the avatar lines, reading
// the archive they spell and its picture; then telling the format and adding
// the built-in avatar's lines. Anything but a clean refusal is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "avatar/SubtitleDecode.h"
#include "fuzz/FuzzBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    DecodeAvatar(bytes, "film");
  } catch (const Exception&) {
  }
  try {
    const TSubtitleText text = SplitSubtitle(bytes);
    const TSubtitleFormat format = DetectFormat(text);
    const TFuzzBlocks& blocks = TFuzzBlocks::Get();
    AppendBlock(text, format, format == TSubtitleFormat::kFrameBased ? blocks.frame : blocks.time);
  } catch (const Exception&) {
  }
  return 0;
}
