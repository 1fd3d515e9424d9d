// What tressling-cli does with pictures through the picture readers (Qt's,
// or on Windows the system's) and the colour quantiser. Apart from the
// rest, so that on Linux the commands that need none of it do not load Qt
// at all: the tool runs those itself and hands the others to the same tool
// built with this part (see Launch.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "avatar/LineMeasure.h"
#include "prepare/PrepareOptions.h"

struct TPrepareRequest {
  TPrepareOptions shape;
  std::optional<int> fit;  // the longest line allowed, when the height is to fit it
  bool verbose = false;    // the readers' own messages too
  TLineText text;          // what the lines' first line carries
};

// Whether a file name is that of a picture format the readers know.
bool IsPreparablePictureName(const std::string& path);

// The avatar of a picture of any format: at the height asked for, or with
// fit the largest height up to it whose lines all stay within fit
// characters (the height chosen is told to report). What the readers'
// libraries print reaches err only when verbose.
TPrepared PrepareFromFile(const std::string& file, const TPrepareRequest& request, std::ostream& report,
                          std::ostream& err);
