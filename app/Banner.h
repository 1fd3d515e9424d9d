// The preview banner: a black strip with a white sample text centred on it
// and the avatar left of it, right of it, on both sides or in its middle.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "platform/Bitmap.h"

// The sample text for a selection index: the Center one for 3, the common
// one for everything else.
QString BannerSampleText(int selection_index);

// The banner's font: "Arial" (or the system's substitute), 14 points at the
// given resolution, regular.
QFont BannerFont(int dots_per_inch);

// The avatar as drawn: at its own size, its transparent colour (when it is
// marked transparent) turned into fully transparent pixels. An empty bitmap
// gives a null image. Raises EInvalidGraphic for a picture wider or larger
// than an image can hold.
QImage AvatarImage(const TBitmap& avatar);

// Whether AvatarImage can make the avatar's image; costs no decoding.
bool CanShow(const TBitmap& avatar);

// Redraws the whole banner for selection index s (-1 to 3) with the avatar as
// AvatarImage gives it (null for an empty one): black, the sample text in
// white and the copies of the avatar where LayBanner (avatar/Banner.h) puts
// them, clipped at the banner's edges. Returns L, the text's left edge.
int DrawBanner(QImage& banner, int s, const QImage& avatar, const QFont& font);
