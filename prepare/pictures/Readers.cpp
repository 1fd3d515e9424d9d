/*
 * Recognises a format by a file's first bytes and gives the readers their common size checks,
 * blank picture and refusal. NewPicture runs CheckSize before it allocates, so a size from a
 * header cannot ask for memory unchecked. Refusals leave as EInvalidGraphic carrying the picture's
 * name.
 */
#include "prepare/pictures/Readers.h"

#include "platform/Exception.h"
#include "port/FreshMemory.h"
#include "prepare/PrepareOptions.h"
#include "prepare/SourcePicture.h"

TText PictureName(const std::string& path) { return path == "-" ? Said("standard input") : TText(path); }

// Dividing answers as multiplying would, without the overflow: with a limit of 100 and height 30,
// 100 / 30 is 3, so width 3 passes and 4 does not. Sizes of zero or less give false, so callers
// must refuse those themselves.
bool TooManyPixels(int64_t width, int64_t height) {
  // Asked of a header's sizes before either is trusted: their product may
  // not fit even in 64 bits.
  return width > 0 && height > 0 && width > kMaxSourcePixels / height;
}

TText TooLargePicture(const TText& name, int64_t width, int64_t height) {
  return Said("%1 is too large a picture (%2 x %3 pixels; at most %4 pixels are read)", name, width, height,
              kMaxSourcePixels);
}

TPictureFormat PictureFormatOf(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return TPictureFormat::kPng;
  if (bytes.starts_with("\xFF\xD8\xFF"sv)) return TPictureFormat::kJpeg;
  if (bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv)) return TPictureFormat::kGif;
  // The length is tested first because substr throws when it starts past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv) return TPictureFormat::kWebp;
  if (bytes.starts_with("BM"sv)) return TPictureFormat::kBmp;
  return TPictureFormat::kOther;
}

void CheckSize(const TText& name, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) Unreadable(name, Said("it has no pixels"));
  if (TooManyPixels(width, height)) throw EInvalidGraphic(TooLargePicture(name, width, height));
}

TRgbaPicture NewPicture(const TText& name, int64_t width, int64_t height) {
  CheckSize(name, width, height);
  TRgbaPicture picture{static_cast<int>(width), static_cast<int>(height), {}};
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // With the capacity reserved, resize does not move the buffer: its zeros go into the memory
  // PopulatePages was given.
  picture.pixels.reserve(size);
  port::PopulatePages(picture.pixels.data(), size);
  picture.pixels.resize(size);
  return picture;
}

void Unreadable(const TText& name, TText why) {
  throw EInvalidGraphic(Said("%1 does not read as a picture (%2)", name, std::move(why)));
}
