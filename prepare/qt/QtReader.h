// Picture files read through Qt's image readers, for the desktop's front
// ends: the window and tressling-cli. Their pixels go to the avatar maker,
// which needs no Qt.
#pragma once

#include <QImage>

#include <string>

#include "prepare/RgbaPicture.h"

// Reads a picture file of any format Qt reads (PNG, JPEG, GIF, BMP; WebP and
// TIFF with the image-format plugins), or standard input for "-", turned
// upright as a photo's orientation says. Only a regular file (or a pipe, for
// standard input) is read, and nothing of more than kMaxSourceFileBytes or
// kMaxSourcePixels. What the readers' libraries print on the way is kept in
// library_messages instead of reaching standard error. Raises EFOpenError
// when the file cannot be opened or is not a file, and EInvalidGraphic
// naming the file and the reason when it does not read as a picture or is
// too large.
TRgbaPicture ReadSourcePicture(const std::string& path, std::string& library_messages);

// Whether the name's extension is one of a picture format Qt can read.
bool IsReadablePictureName(const std::string& path);

// The pixels of a Qt image, without premultiplied alpha. Raises
// EOutOfMemory when they cannot be had.
TRgbaPicture RgbaOf(const QImage& image);
