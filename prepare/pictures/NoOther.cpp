// For a build with no readers of its own (the browser's): the core's
// formats are all it reads.
#include "platform/Exception.h"
#include "prepare/SourcePicture.h"
#include "prepare/pictures/Readers.h"

TRgbaPicture ReadOtherPicture(std::string_view, const TText& name, std::string&) {
  Unreadable(name, Said("not a PNG, JPEG, GIF, WebP or BMP file"));
}

const char kPictureFormats[] = "(PNG, JPEG, GIF, WebP and BMP)";

bool IsOtherPictureName(const std::string&) { return false; }
