// Feeds arbitrary bytes to the subtitle-file reader as decode and append
// meet a user's film: splitting the lines, finding the avatar lines, reading
// the archive they spell and its picture; then telling the format and adding
// the built-in avatar's lines; and reading it as an ASS script, drawing the
// built-in avatar's overlay into it and reading that back. Anything but a
// clean refusal, or an overlay that does not give the avatar back, is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "avatar/AssOverlay.h"
#include "avatar/OverlayReader.h"
#include "avatar/SubtitleDecode.h"
#include "fuzz/FuzzBlocks.h"
#include "platform/BuiltinAvatar.h"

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
  try {
    DecodeOverlay(bytes);
  } catch (const Exception&) {
  }
  try {
    static const TBitmap avatar = BuiltinAvatar();
    const TOverlayResult once = AppendOverlay(ReadAssScript(bytes), avatar, {});
    const TDecodedOverlay back = DecodeOverlay(once.script);
    const TColor32 key = avatar.TransparentColor();
    for (size_t i = 0; i < avatar.Pixels().size(); ++i) {
      if (back.picture.Pixels()[i] != (avatar.Pixels()[i] == key ? key : avatar.Pixels()[i])) std::abort();
    }
    if (AppendOverlay(ReadAssScript(once.script), avatar, {}).script != once.script) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
