#include "platform/Picture.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::vector<uint8_t> ReadWholeFile(const std::string& file_name) {
  TFileStream file(file_name, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
  const int64_t size = file.GetSize();
  if (size > TPicture::kMaxFileSize) {
    throw EInvalidGraphic("Picture file is too large (" + std::to_string(size) + " bytes)");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.ReadBuffer(bytes.data(), size);
  return bytes;
}

}  // namespace

void TPicture::LoadFromFile(const std::string& file_name) {
  const std::string_view extension = ExtractFileExtension(file_name);
  const std::string kind = Lower(extension);
  if (kind != "bmp" && kind != "ico" && kind != "wmf" && kind != "emf") {
    throw EInvalidGraphic("Unknown picture file extension (." + std::string(extension) + ")");
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(file_name);
  if (kind == "bmp") {
    Assign(ReadBmp(bytes.data(), bytes.size()));
    return;
  }
  if (kind == "ico") {
    CheckIcon(bytes.data(), bytes.size());
    kind_ = TKind::kIcon;
  } else {
    CheckMetafile(bytes.data(), bytes.size());
    kind_ = TKind::kMetafile;
  }
  bitmap_ = TBitmap();
}

void TPicture::Assign(TBitmap bitmap) {
  bitmap_ = std::move(bitmap);
  if (transparent_bitmaps_) bitmap_.SetTransparent(true);
  kind_ = TKind::kBitmap;
}

TBitmap& TPicture::Bitmap() {
  if (kind_ != TKind::kBitmap) Assign(TBitmap());
  return bitmap_;
}
