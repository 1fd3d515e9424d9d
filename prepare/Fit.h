// The tallest avatar of a picture whose lines a player keeps whole: shared
// by tressling-cli prepare --fit and the window's preparation dialog.
#pragma once

#include <cstddef>
#include <string>

#include "avatar/LineMeasure.h"
#include "platform/Bitmap.h"
#include "prepare/Prepare.h"

struct TFitted {
  TPrepared prepared;
  int height = 0;  // the height asked for that gave it
};

// The avatar of the largest height up to options.height whose lines are all
// at most limit characters: exactly the avatar PrepareAvatar makes at that
// height. Raises Exception("no height makes lines of at most LIMIT
// characters of NAME") when not even one pixel's height does.
TFitted PrepareToFit(const TRgbaPicture& source, const TPrepareOptions& options, size_t limit, const TLineText& text,
                     const std::string& name);
