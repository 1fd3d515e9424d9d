#include "app/Banner.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <string>

#include "avatar/Position.h"
#include "platform/Exception.h"
#include "port/FreshMemory.h"

QString BannerSampleText(int selection_index) {
  // The centre's text leaves a gap for the avatar between its two halves.
  return FactsOf(PositionOfIndex(selection_index)).middle ? QCoreApplication::translate("TBanner", "Subtitles by:                Enjoy the film!")
                              : QCoreApplication::translate("TBanner", "Here is some text and your Avatar");
}

QFont BannerFont(int dots_per_inch) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(static_cast<int>(std::lround(14.0 * dots_per_inch / 72.0)));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

bool CanShow(const TBitmap& avatar) {
  return avatar.Empty() || !QImage(avatar.Width(), avatar.Height(), QImage::Format_ARGB32).isNull();
}

QImage AvatarImage(const TBitmap& avatar) {
  if (avatar.Empty()) return QImage();
  QImage image(avatar.Width(), avatar.Height(), QImage::Format_ARGB32);
  if (image.isNull()) {
    throw EInvalidGraphic("The picture is too large to show (" + std::to_string(avatar.Width()) + " x " +
                          std::to_string(avatar.Height()) + " pixels)");
  }
  port::PopulatePages(image.bits(), static_cast<size_t>(image.sizeInBytes()));
  const auto& pixels = avatar.Pixels();
  const TColor32 transparent = avatar.TransparentColor();
  for (int y = 0; y < avatar.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const TColor32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(avatar.Width());
    for (int x = 0; x < avatar.Width(); ++x) {
      line[x] = avatar.Transparent() && row[x] == transparent ? 0u : row[x];
    }
  }
  return image;
}

int DrawBanner(QImage& banner, int s, const QImage& avatar, const QFont& font) {
  const int W = banner.width();
  const int H = banner.height();
  QPainter painter(&banner);
  painter.fillRect(0, 0, W, H, Qt::black);

  const QString text = BannerSampleText(s);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int tw = metrics.horizontalAdvance(text);
  const int L = (W - tw) / 2;  // C++ division truncates toward zero
  painter.setPen(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::black);
  painter.drawText(L, 25 + metrics.ascent(), text);

  if (avatar.isNull()) return L;
  const int w = avatar.width();
  const int h = avatar.height();
  const int y = (H - h) / 2;
  // Three tests, each on its own: Left and Right both draw for s = 2.
  const TPositionFacts& at = FactsOf(PositionOfIndex(s));
  if (at.left) painter.drawImage(L - w - 10, y, avatar);
  if (at.right) painter.drawImage(W - L + 10, y, avatar);
  if (at.middle) painter.drawImage(W / 2 - w / 2, y, avatar);
  return L;
}
