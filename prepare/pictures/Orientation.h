// A photo's orientation, as its EXIF data records how the camera was held,
// and the picture turned upright by it: the same for every format that
// carries EXIF data (JPEG, PNG, WebP).
#pragma once

#include <string_view>

#include "prepare/RgbaPicture.h"

// The orientation (1 to 8) that EXIF data (a TIFF structure, optionally
// after the "Exif\0\0" of a JPEG's APP1 segment) records, or 1 (upright)
// when it records none or cannot be read.
int ExifOrientation(std::string_view exif);

// The picture turned as orientation says: 1 leaves it, 2 mirrors it, 3
// turns it half round, 6 a quarter clockwise, 8 a quarter counter-clockwise,
// 4, 5 and 7 the mirrored ones of those.
TRgbaPicture Oriented(TRgbaPicture picture, int orientation);
