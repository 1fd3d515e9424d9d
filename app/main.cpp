#include <QApplication>
#include <QIcon>

#include "app/Unit1.h"
#include "platform/BuiltinAvatar.h"
#include "app/Banner.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The window icon at every size the desktop may ask for.
  QIcon icon = QIcon::fromTheme(QStringLiteral("tressling"));
  if (icon.isNull()) {
    const QImage avatar = AvatarImage(BuiltinAvatar());
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128}) {
      icon.addPixmap(QPixmap::fromImage(avatar.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
  }
  application.setWindowIcon(icon);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status == 0 ? 0 : status;
}
