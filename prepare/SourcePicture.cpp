// The reading of picture files, one way in every build: compiled into each
// build's readers of other formats (see CMakeLists.txt), which it calls.
#include "prepare/SourcePicture.h"

#include <array>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "prepare/PrepareOptions.h"
#include "prepare/pictures/Readers.h"

namespace {

TText TooLargeFile(const TText& name, uint64_t size) {
  return Said("%1 is too large a file for a picture (%2 bytes; at most %3 are read)", name, size, kMaxSourceFileBytes);
}

}  // namespace

TRgbaPicture ReadSourcePicture(const std::string& path, std::string& library_messages) {
  // Emptied before anything can throw, so a file that fails to open leaves no messages from an
  // earlier picture.
  library_messages.clear();
  TInputFile input(path, path == "-" ? TInputKinds::kFilesAndPipes : TInputKinds::kRegularOnly);
  // A named file over the limit is refused by its known size, before its contents are read;
  // standard input skips this test and relies on the limit handed to ReadAll.
  if (path != "-" && input.KnownSize() > kMaxSourceFileBytes) {
    throw EInvalidGraphic(TooLargeFile(path, input.KnownSize()));
  }
  const std::string bytes = input.ReadAll(kMaxSourceFileBytes);
  return DecodeSourcePicture(bytes, PictureName(path), library_messages);
}

TRgbaPicture DecodeSourcePicture(std::string_view bytes, const TText& name, std::string& library_messages) {
  library_messages.clear();
  // Checked again for callers that bring their own bytes: exactly 268435456 pass, one more is
  // refused.
  if (bytes.size() > static_cast<uint64_t>(kMaxSourceFileBytes)) throw EInvalidGraphic(TooLargeFile(name, bytes.size()));
  switch (PictureFormatOf(bytes)) {
    case TPictureFormat::kPng: return ReadPng(bytes, name);
    case TPictureFormat::kJpeg: return ReadJpeg(bytes, name);
    case TPictureFormat::kGif: return ReadGif(bytes, name);
    case TPictureFormat::kWebp: return ReadWebp(bytes, name);
    case TPictureFormat::kBmp: return ReadBmpPicture(bytes, name);
    // Only this case leaves the switch, so library_messages stays empty for the five formats
    // above.
    case TPictureFormat::kOther: break;
  }
  return ReadOtherPicture(bytes, name, library_messages);
}

// Goes by the name alone, while decoding goes by the bytes: true does not promise a readable
// picture.
bool IsReadablePictureName(const std::string& path) {
  // Compared exactly with a lowered extension, so entries must be lower case.
  static constexpr std::array<std::string_view, 9> kCoreExtensions = {"png", "jpg", "jpeg", "jpe", "jfif",
                                                                      "gif", "webp", "bmp", "dib"};
  const std::string extension = LowerFileExtension(path);
  for (const std::string_view known : kCoreExtensions) {
    if (extension == known) return true;
  }
  return IsOtherPictureName(path);
}
