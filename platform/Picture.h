// A picture loaded by the extension of its file name: bitmaps are read and
// kept; icons and metafiles are checked for sound structure but never drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

// Structural checks; each raises EInvalidGraphic ("Icon image is not valid",
// "Metafile is not valid") for anything it cannot walk safely.
void CheckIcon(const uint8_t* data, size_t size);
void CheckMetafile(const uint8_t* data, size_t size);

class TPicture {
 public:
  enum class TKind { kBitmap, kIcon, kMetafile };

  // The largest picture file read; anything larger could not hold a bitmap
  // within TBitmap::kMaxPixels.
  static constexpr int64_t kMaxFileSize = int64_t{1} << 30;

  // The kind a file name's extension stands for, letters compared without
  // regard to case: "bmp" a bitmap, "ico" an icon, "wmf" and "emf" a
  // metafile; nothing for any other extension.
  static std::optional<TKind> KindOfFileName(std::string_view file_name);

  TKind Kind() const { return kind_; }

  // Loads as KindOfFileName says. Raises EInvalidGraphic("Unknown picture
  // file extension (.ext)") for any other extension, the file layer's open
  // error for a file that cannot be read, and the reader's error for damaged
  // contents. Only a complete load replaces the picture held.
  void LoadFromFile(const std::string& file_name);

  // Holds the bitmap; it is marked transparent when this picture marks its
  // bitmaps so.
  void Assign(TBitmap bitmap);

  // The picture as a bitmap: an icon or metafile held is discarded and
  // replaced by a new, empty bitmap.
  TBitmap& Bitmap();
  // The bitmap held, or nullptr for an icon or metafile; changes nothing.
  const TBitmap* HeldBitmap() const { return kind_ == TKind::kBitmap ? &bitmap_ : nullptr; }

  // Every bitmap entering this picture from now on is marked transparent.
  void SetTransparentBitmaps(bool transparent) { transparent_bitmaps_ = transparent; }

 private:
  TKind kind_ = TKind::kBitmap;
  TBitmap bitmap_;
  bool transparent_bitmaps_ = false;
};
