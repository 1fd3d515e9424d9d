/*
 * Loads a picture in three steps: the extension picks the kind, the whole file is read into
 * memory, and the reader or check for that kind goes over the bytes. A bitmap is kept through
 * Assign, while for an icon or metafile only the kind is remembered and the bytes are dropped.
 * kind_ says whether bitmap_ counts as the picture held.
 */
#include "platform/Picture.h"

#include <vector>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "port/FreshMemory.h"
#include "platform/Paths.h"

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& file_name) {
  TFileStream file(file_name, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
  const int64_t size = file.GetSize();
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > TPicture::kMaxFileSize) {
    throw EInvalidGraphic(Said("Picture file is too large (%1 bytes)", size));
  }
  std::vector<uint8_t> bytes = port::FreshBuffer(static_cast<size_t>(size));
  file.ReadBuffer(bytes.data(), size);
  return bytes;
}

}  // namespace

std::optional<TPicture::TKind> TPicture::KindOfFileName(std::string_view file_name) {
  const std::string extension = LowerFileExtension(file_name);
  if (extension == "bmp") return TKind::kBitmap;
  if (extension == "ico") return TKind::kIcon;
  if (extension == "wmf" || extension == "emf") return TKind::kMetafile;
  return std::nullopt;
}

void TPicture::LoadFromFile(const std::string& file_name) {
  const std::optional<TKind> kind = KindOfFileName(file_name);
  if (!kind) {
    throw EInvalidGraphic(Said("Unknown picture file extension (.%1)", std::string(ExtractFileExtension(file_name))));
  }
  std::vector<uint8_t> bytes = ReadWholeFile(file_name);
  switch (*kind) {
    case TKind::kBitmap:
      Assign(ReadBmp(std::move(bytes)));
      return;
    case TKind::kIcon:
      CheckIcon(bytes.data(), bytes.size());
      break;
    case TKind::kMetafile:
      CheckMetafile(bytes.data(), bytes.size());
      break;
  }
  // Only icons and metafiles get here, and only after their check passed; a check that throws
  // leaves the former picture whole.
  kind_ = *kind;
  bitmap_ = TBitmap();
}

void TPicture::Assign(TBitmap bitmap) {
  bitmap_ = std::move(bitmap);
  // Only ever adds the mark: with the setting off, a bitmap keeps the transparency it came with.
  if (transparent_bitmaps_) bitmap_.SetTransparent(true);
  kind_ = TKind::kBitmap;
}

TBitmap& TPicture::Bitmap() {
  if (kind_ != TKind::kBitmap) Assign(TBitmap());
  return bitmap_;
}
