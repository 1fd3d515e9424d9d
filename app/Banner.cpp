/*
 * Builds the preview strip from a selection index, a font and an avatar bitmap. AvatarImage turns
 * the bitmap into a QImage once, and DrawBanner can then repaint from that image without going
 * back to the bitmap. DrawBanner measures the sample text and leaves the placing to LayBanner.
 */
#include "app/Banner.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <string>

#include "avatar/Banner.h"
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
  // The size is set in pixels, so it follows the resolution passed in and not the screen's. At 14
  // points and 96 dots per inch, 14 * 96 / 72 = 18.67 rounds to 19 pixels.
  font.setPixelSize(static_cast<int>(std::lround(kBannerFontPoints * dots_per_inch / 72.0)));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

bool CanShow(const TBitmap& avatar) {
  // Tries the same allocation that AvatarImage makes, so both agree on what is too large. An empty
  // bitmap passes because it needs no image.
  return avatar.Empty() || !QImage(avatar.Width(), avatar.Height(), QImage::Format_ARGB32).isNull();
}

QImage AvatarImage(const TBitmap& avatar) {
  if (avatar.Empty()) return QImage();
  QImage image(avatar.Width(), avatar.Height(), QImage::Format_ARGB32);
  if (image.isNull()) {
    throw EInvalidGraphic(QCoreApplication::translate("TBanner", "The picture is too large to show (%1 x %2 pixels)")
                              .arg(avatar.Width())
                              .arg(avatar.Height())
                              .toStdString());
  }
  port::PopulatePages(image.bits(), static_cast<size_t>(image.sizeInBytes()));
  const auto& pixels = avatar.Pixels();
  const TColor32 transparent = avatar.TransparentColor();
  for (int y = 0; y < avatar.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The bitmap's rows lie one after another without padding, so row y starts at y * width. The
    // image's rows are reached through scanLine, which knows its own stride.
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
  // A null avatar has width and height 0, so the layout is still worked out and yields the text's
  // left edge to return.
  const TBannerLayout layout = LayBanner(W, H, metrics.horizontalAdvance(text), avatar.width(), avatar.height(),
                                         PositionOfIndex(s));
  painter.setPen(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::black);
  // drawText takes the baseline, not the top, hence the added ascent.
  painter.drawText(layout.text_left, layout.text_top + metrics.ascent(), text);

  if (avatar.isNull()) return layout.text_left;
  // Drawn after the text, so an overlapping copy covers the letters except where its pixels are
  // transparent.
  for (const int left : layout.avatar_lefts) painter.drawImage(left, layout.avatar_top, avatar);
  return layout.text_left;
}
