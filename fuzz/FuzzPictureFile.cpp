// Feeds arbitrary bytes to the core's picture readers (PNG, JPEG, GIF, WebP,
// BMP, told by their first bytes) as a user's file would reach the avatar
// maker. A clean refusal is fine; a picture must be what it says it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Exception.h"
#include "prepare/PrepareOptions.h"
#include "prepare/SourcePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    std::string library_messages;
    const TRgbaPicture picture =
        DecodeSourcePicture(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed", library_messages);
    if (picture.Empty() || int64_t{picture.width} * picture.height > kMaxSourcePixels ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
      __builtin_trap();
    }
  } catch (const Exception&) {
  }
  return 0;
}
