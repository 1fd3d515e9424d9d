// What the lines of an avatar come to, and the tallest avatar of a picture
// whose lines a player keeps whole: shared by tressling-cli prepare --fit
// and the window's preparation dialog.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/Bitmap.h"
#include "prepare/Prepare.h"

// The texts the first line of each block carries.
struct TLineText {
  std::string frames = "{733}{777}";
  std::string time = "00:00:30";
  std::string position = "L";
};

// A block's longest line, and how many of its lines are longer than a
// common player keeps of a line of that block's kind.
struct TBlockLengths {
  size_t longest = 0;
  size_t too_long = 0;
};

struct TLineMeasure {
  size_t archive_bytes = 0;
  TBlockLengths frame, time;
  size_t Longest() const { return std::max(frame.longest, time.longest); }
};

// Makes both blocks of the avatar's lines, as the window and encode do,
// and measures them.
TLineMeasure MeasureLines(const TBitmap& avatar, const TLineText& text);

struct TFitted {
  TPrepared prepared;
  int height = 0;  // the height asked for that gave it
};

// The avatar of the largest height up to options.height whose lines are all
// at most limit characters: exactly the avatar PrepareAvatar makes at that
// height. Raises Exception("no height makes lines of at most LIMIT
// characters of NAME") when not even one pixel's height does.
TFitted PrepareToFit(const QImage& source, const TPrepareOptions& options, size_t limit, const TLineText& text,
                     const std::string& name);
