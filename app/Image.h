// An image control: shows a picture scaled to its whole area (stretch on:
// transparent pixels let what lies behind show through), or at its own size
// from the top-left corner (stretch off).
#pragma once

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool stretch READ Stretch WRITE SetStretch)

 public:
  explicit TImage(QWidget* parent = nullptr) : QWidget(parent) {}

  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  void SetImage(QImage image);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool stretch_ = false;
  QImage image_;
};
