// The formats the core does not decode, read by the system's own readers
// (see SourcePicture.h), for the builds without Qt: tressling-cli on Windows.
#include <algorithm>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "port/PictureFile.h"
#include "prepare/PrepareOptions.h"
#include "prepare/SourcePicture.h"

// Hands the bytes and the pixel limit to port::DecodePicture and turns its refusals into
// EInvalidGraphic; of the cases listed, kPicture alone goes on to the return. The message string
// is left untouched.
TRgbaPicture ReadOtherPicture(std::string_view bytes, const TText& name, std::string&) {
  port::TDecodedPicture decoded;
  std::string why;
  switch (port::DecodePicture(bytes, kMaxSourcePixels, &decoded, &why)) {
    case port::TDecoded::kPicture: break;
    case port::TDecoded::kTooLarge:
      // A kTooLarge without a positive width and height is worded as having no pixels: 0 x 5 would
      // make no sense as too large.
      if (decoded.width > 0 && decoded.height > 0) {
        throw EInvalidGraphic(TooLargePicture(name, decoded.width, decoded.height));
      }
      throw EInvalidGraphic(Said("%1 does not read as a picture (%2)", name, Said("it has no pixels")));
    case port::TDecoded::kUnreadable: throw EInvalidGraphic(Said("%1 does not read as a picture (%2)", name, why));
  }
  return TRgbaPicture{decoded.width, decoded.height, std::move(decoded.rgba)};
}

const char kPictureFormats[] = "(PNG, JPEG, GIF, WebP, BMP, and TIFF, ICO and others through Windows' codecs)";

// The lower-cased extension must equal an entry of the list exactly; a name without one is
// refused.
bool IsOtherPictureName(const std::string& path) {
  const std::vector<std::string> known = port::PictureExtensions();
  const std::string extension = LowerFileExtension(path);
  return !extension.empty() && std::find(known.begin(), known.end(), extension) != known.end();
}
