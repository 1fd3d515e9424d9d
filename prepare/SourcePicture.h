// Picture files of any format, read for the avatar maker. PNG, JPEG, GIF,
// WebP and BMP are decoded by the core's own readers (prepare/pictures/),
// the same in every build; other formats by the system's readers where a
// build has them: Qt's on the desktop (prepare/qt/), Windows' own without
// Qt (prepare/system/), none in the browser (prepare/pictures/NoOther).
// A build links one of those; each keeps to what is written here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/InputFile.h"
#include "prepare/RgbaPicture.h"
#include "text/Text.h"

// Reads a picture file, or standard input for "-", turned upright as a
// photo's orientation says; an animation's first frame. Only a regular file
// (or a pipe, for standard input) is read, and nothing of more than
// kMaxSourceFileBytes or kMaxSourcePixels, the size checked before the
// pixels are decoded. What the system's readers print on the way is kept
// in library_messages instead of reaching standard error. Raises
// EFOpenError when the file cannot be opened or is not a file, and
// EInvalidGraphic naming the file and the reason when it does not read as
// a picture or is too large.
TRgbaPicture ReadSourcePicture(const std::string& path, std::string& library_messages);

// The same for a picture file's bytes, named in messages as name.
TRgbaPicture DecodeSourcePicture(std::string_view bytes, const TText& name, std::string& library_messages);

// The formats the core's readers decode, told by a file's first bytes
// whatever its name says.
enum class TPictureFormat { kPng, kJpeg, kGif, kWebp, kBmp, kOther };
TPictureFormat PictureFormatOf(std::string_view bytes);

// The system's readers, for kOther: raise as ReadSourcePicture does.
TRgbaPicture ReadOtherPicture(std::string_view bytes, const TText& name, std::string& library_messages);

// How a message names the picture: its path, or "standard input" for "-".
TText PictureName(const std::string& path);

// Whether a picture of width x height is more than the readers decode
// (kMaxSourcePixels), and the words that refuse it, naming it.
bool TooManyPixels(int64_t width, int64_t height);
TText TooLargePicture(const TText& name, int64_t width, int64_t height);

// The formats the readers know, in words for the help: "(PNG, ...)".
extern const char kPictureFormats[];

// Whether the name's extension is of a picture format the readers know:
// the core's, or the system's (IsOtherPictureName).
bool IsReadablePictureName(const std::string& path);
bool IsOtherPictureName(const std::string& path);
