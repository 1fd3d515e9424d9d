// Makes avatars of pictures of fuzzed sizes and colours with fuzzed
// options (see PrepareInput.h), and checks what every avatar must keep;
// then traces each into smooth shapes, whose script must give the avatar
// back byte for byte. A crash, or an avatar that breaks its promises, is a
// finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "avatar/AssOverlay.h"
#include "avatar/OverlayReader.h"
#include "fuzz/PrepareInput.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"

namespace {

bool SameFile(const TBitmap& a, const TBitmap& b) {
  TMemoryStream one, other;
  a.SaveToStream(one);
  b.SaveToStream(other);
  return one.GetSize() == other.GetSize() &&
         std::equal(one.Memory(), one.Memory() + one.GetSize(), other.Memory());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<TPrepareInput> input = PrepareInputOf(data, size);
  if (!input) return 0;
  try {
    const TPrepared avatar = PrepareAvatar(input->picture, input->options);
    if (AvatarFault(*input, avatar)) __builtin_trap();
    TOverlayOptions traced;
    traced.shapes = TOverlayShapes::kTraced;
    if (!SameFile(DecodeOverlay(OverlayScript(avatar.bitmap, traced).script).picture, avatar.bitmap)) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
