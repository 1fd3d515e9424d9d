/*
 * Decodes through QImageReader and spells Qt's pixels out as RGBA bytes. A size known from the
 * header is checked first, then the image is read and emptied into a picture. What is printed to
 * standard error meanwhile is captured and handed back on refusal as well as on success.
 */
#include "prepare/qt/QtReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include "platform/Exception.h"
#include "port/CapturedOutput.h"
#include "port/FreshMemory.h"
#include "prepare/PrepareOptions.h"

namespace {

// Moves the pixels out of the image, which is left empty: a large picture
// is held twice only for the moment of the copy. The usual formats are
// spelled out straight from Qt's 32-bit pixels; any other is converted first.
TRgbaPicture TakeRgba(QImage& image) {
  // ARGB32 holds straight alpha, so converting to it also undoes any premultiplication.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
    image.convertTo(QImage::Format_ARGB32);
    if (image.isNull()) throw EOutOfMemory();
  }
  TRgbaPicture picture{image.width(), image.height(), {}};
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  picture.pixels.reserve(count * 4);
  port::PopulatePages(picture.pixels.data(), count * 4);
  picture.pixels.resize(count * 4);
  // RGB32 has no alpha channel, so its fourth byte is not read and 255 is written.
  const bool opaque = image.format() == QImage::Format_RGB32;
  uint8_t* out = picture.pixels.data();
  for (int y = 0; y < picture.height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < picture.width; ++x, out += 4) {
      out[0] = static_cast<uint8_t>(qRed(in[x]));
      out[1] = static_cast<uint8_t>(qGreen(in[x]));
      out[2] = static_cast<uint8_t>(qBlue(in[x]));
      out[3] = opaque ? 255 : static_cast<uint8_t>(qAlpha(in[x]));
    }
  }
  image = QImage();
  return picture;
}

}  // namespace

TRgbaPicture RgbaOf(const QImage& image) {
  // The copy shares the caller's pixels until one side changes, so converting or emptying it
  // leaves image as it was.
  QImage copy = image;
  return TakeRgba(copy);
}

TRgbaPicture ReadOtherPicture(std::string_view bytes, const TText& name, std::string& library_messages) {
  // Borrows the bytes without copying them, so they must stay valid until the read is done.
  QByteArray held = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&held);
  buffer.open(QIODevice::ReadOnly);
  // Told by its bytes, whatever the name says.
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  reader.setAllocationLimit(kSourceAllocationLimitMB);
  port::TCapturedStandardError chatter;
  const QSize size = reader.size();
  // Some formats cannot tell their size before decoding; for those the allocation limit alone
  // holds the read back.
  if (size.isValid() && TooManyPixels(size.width(), size.height())) {
    library_messages = chatter.Finish();
    throw EInvalidGraphic(TooLargePicture(name, size.width(), size.height()));
  }
  QImage image = reader.read();
  // Collected before the result is judged, so that the caller has the messages even when this
  // throws.
  library_messages = chatter.Finish();
  if (image.isNull()) {
    throw EInvalidGraphic(Said("%1 does not read as a picture (%2)", name, reader.errorString().toStdString()));
  }
  return TakeRgba(image);
}

const char kPictureFormats[] = "(PNG, JPEG, GIF, WebP, BMP, and TIFF, ICO and others through Qt's readers)";

// Goes by the last suffix in lower case: scan.old.TIFF is looked up as tiff.
bool IsOtherPictureName(const std::string& path) {
  const QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
  return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}
