// Feeds arbitrary bytes to the picture readers as a user's file would: the
// BMP reader (then decoding, the transparent colour and writing back), and
// the icon and metafile checks. Anything but a clean refusal is a finding.
#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TBitmap bitmap = ReadBmp(data, size);
    bitmap.Pixels();
    bitmap.TransparentColor();
    TMemoryStream out;
    bitmap.SaveToStream(out);
    const TBitmap again = ReadBmp(out.Memory(), static_cast<size_t>(out.GetSize()));
    if (!(again == bitmap)) __builtin_trap();
  } catch (const Exception&) {
  }
  try {
    CheckIcon(data, size);
  } catch (const Exception&) {
  }
  try {
    CheckMetafile(data, size);
  } catch (const Exception&) {
  }
  return 0;
}
