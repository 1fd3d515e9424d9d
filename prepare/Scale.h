// Scaling a picture to an avatar's size.
#pragma once

#include "prepare/RgbaPicture.h"

// The picture at width x height. Colours are weighed by their alpha, so that
// transparent pixels lend no colour to their neighbours, and mixed as light
// mixes (in linear light, not in the sRGB numbers). Shrinking takes the
// Mitchell-Netravali filter, which averages without ringing, after boxes of
// pixels are averaged down to twice the size asked for (so that a
// photo of millions of pixels costs milliseconds); enlarging takes
// Catmull-Rom, which keeps edges sharp. The same size is a copy. All in
// whole numbers but the filter, so that every system gives the same
// pixels. Raises EOutOfMemory when the scaler cannot have its memory.
TRgbaPicture Scaled(const TRgbaPicture& source, int width, int height);
