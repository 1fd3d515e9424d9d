/*
 * Checks a finished avatar against the input it was made from, one promise after another, and
 * returns the text of the first that is broken.
 */
#include "fuzz/PrepareInput.h"

#include "platform/MemoryStream.h"

std::optional<const char*> AvatarFault(const TPrepareInput& input, const TPrepared& prepared) {
  const TBitmap& bitmap = prepared.bitmap;
  const TAvatarSize size = AvatarSize(input.picture.width, input.picture.height, input.options);
  // Padding adds one column beside the box's width: a box 40 wide gives a bitmap 41 wide.
  if (bitmap.Height() != size.height || bitmap.Width() != size.width + (prepared.padded ? 1 : 0)) {
    return "the avatar is not the size of its box";
  }
  // Sixteen colours are stored in 4 bits per pixel, any other choice in 8. The palette may be
  // smaller than the limit but not larger.
  if (bitmap.Format().bits_per_pixel != (input.options.colours == 16 ? 4 : 8) ||
      static_cast<int>(bitmap.Format().palette.size()) > input.options.colours) {
    return "the avatar has another depth or more colours than asked for";
  }
  // The key is compared only when the avatar has transparent areas; otherwise the corner may hold
  // any colour.
  if (prepared.transparent && bitmap.TransparentColor() != prepared.key) {
    return "the player would not find the key colour in the bottom-left corner";
  }
  if (prepared.transparent && input.options.background && prepared.key != *input.options.background) {
    return "the key colour is not the one asked for";
  }
  TMemoryStream file;
  bitmap.SaveToStream(file);
  if (!(ReadBmp(file.Memory(), static_cast<size_t>(file.GetSize())) == bitmap)) {
    return "the BMP file does not read back as the avatar";
  }
  return std::nullopt;
}
