// Picture files of any format, read for the avatar maker: by Qt's image
// readers on the desktop (prepare/qt/), by the system's own readers where
// there is no Qt (prepare/system/, on Windows). A build links one of them;
// both keep to what is written here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/InputFile.h"
#include "prepare/RgbaPicture.h"
#include "text/Text.h"

// Reads a picture file of any format the readers know (PNG, JPEG, GIF, BMP
// and more), or standard input for "-", turned upright as a photo's
// orientation says. Only a regular file (or a pipe, for standard input) is
// read, and nothing of more than kMaxSourceFileBytes or kMaxSourcePixels,
// the size checked before the pixels are decoded. What the readers'
// libraries print on the way is kept in library_messages instead of
// reaching standard error. Raises EFOpenError when the file cannot be
// opened or is not a file, and EInvalidGraphic naming the file and the
// reason when it does not read as a picture or is too large.
TRgbaPicture ReadSourcePicture(const std::string& path, std::string& library_messages);

// For the readers: how a message names the picture (its path, or
// "standard input" for "-"), and the picture opened as ReadSourcePicture
// takes it, a file larger than kMaxSourceFileBytes refused.
TText PictureName(const std::string& path);
TInputFile OpenSourcePicture(const std::string& path);

// Whether a picture of width x height is more than the readers decode
// (kMaxSourcePixels), and the words that refuse it, naming it.
bool TooManyPixels(int64_t width, int64_t height);
TText TooLargePicture(const TText& name, int64_t width, int64_t height);

// The formats the readers know, in words for the help: "Qt reads (PNG, ...)".
extern const char kPictureFormats[];

// Whether the name's extension is one of a picture format the readers know.
bool IsReadablePictureName(const std::string& path);
