/*
 * Holds a picture and asks for a repaint when it is replaced; a null picture paints nothing.
 */
#include "app/Image.h"

#include <QPainter>

void TImage::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  if (stretch_) {
    painter.drawImage(rect(), image_);
  } else {
    painter.drawImage(0, 0, image_);
  }
}
