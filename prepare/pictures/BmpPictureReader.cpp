// BMP through the platform's own reader, which the avatar lines use too:
// every header form, depth and compression it knows, opaque.
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/ByteOrder.h"
#include "platform/Exception.h"
#include "prepare/pictures/Readers.h"

namespace {

// The size a BMP header states, before its rows are looked at: the core
// header's 16-bit fields, or the larger headers' 32-bit ones.
bool StatedSize(std::string_view bytes, int64_t* width, int64_t* height) {
  if (bytes.size() < 26) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (LoadLE32(data + 14) == 12) {
    *width = LoadLE16(data + 18), *height = LoadLE16(data + 20);
    return true;
  }
  *width = static_cast<int32_t>(LoadLE32(data + 18));
  const int64_t stated = static_cast<int32_t>(LoadLE32(data + 22));
  *height = stated < 0 ? -stated : stated;
  return true;
}

}  // namespace

TRgbaPicture ReadBmpPicture(std::string_view bytes, const TText& name) {
  int64_t width = 0, height = 0;
  if (StatedSize(bytes, &width, &height) && width > 0) CheckSize(name, width, height);
  TBitmap bitmap;
  try {
    bitmap = ReadBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const EOutOfMemory&) {
    throw;
  } catch (const Exception& e) {
    Unreadable(name, e.Text());
  }
  TRgbaPicture picture = NewPicture(name, bitmap.Width(), bitmap.Height());
  uint8_t* to = picture.pixels.data();
  for (const TColor32 pixel : bitmap.Pixels()) {
    to[0] = static_cast<uint8_t>(pixel >> 16), to[1] = static_cast<uint8_t>(pixel >> 8);
    to[2] = static_cast<uint8_t>(pixel), to[3] = 255;
    to += 4;
  }
  return picture;
}
