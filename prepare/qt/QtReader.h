// The formats the core does not decode, read through Qt's image readers
// (see SourcePicture.h), for the desktop's front ends: the window and
// tressling-cli. Their pixels go to the avatar maker, which needs no Qt.
#pragma once

#include <QImage>

#include <string>

#include "prepare/RgbaPicture.h"
#include "prepare/SourcePicture.h"

// The pixels of a Qt image, without premultiplied alpha. Raises
// EOutOfMemory when they cannot be had.
TRgbaPicture RgbaOf(const QImage& image);
