/*
 * Gives the picture readers their common rules: how messages name a picture, how it is opened, and
 * which sizes are refused.
 */
#include "prepare/SourcePicture.h"

#include "platform/Exception.h"
#include "prepare/PrepareOptions.h"

TText PictureName(const std::string& path) { return path == "-" ? Said("standard input") : TText(path); }

// A picture of exactly the limit, such as 8192 x 4096, still passes.
bool TooManyPixels(int64_t width, int64_t height) { return width * height > kMaxSourcePixels; }

TText TooLargePicture(const TText& name, int64_t width, int64_t height) {
  return Said("%1 is too large a picture (%2 x %3 pixels; at most %4 pixels are read)", name, width, height,
              kMaxSourcePixels);
}

TInputFile OpenSourcePicture(const std::string& path) {
  TInputFile input(path, path == "-" ? TInputKinds::kFilesAndPipes : TInputKinds::kRegularOnly);
  // A pipe's length is not known beforehand, so the readers pass the same limit to ReadAll
  // instead.
  if (path != "-" && input.KnownSize() > kMaxSourceFileBytes) {
    throw EInvalidGraphic(Said("%1 is too large a file for a picture (%2 bytes; at most %3 are read)", path,
                               input.KnownSize(), kMaxSourceFileBytes));
  }
  return input;
}
