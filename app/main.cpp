#include <QApplication>
#include <QIcon>

#include "app/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // File version 0.1.0.0; the product calls itself 1.0.0.0.
  QCoreApplication::setApplicationVersion(QStringLiteral(TRESSLING_VERSION));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 72, 96, 128}) {
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
  }
  application.setWindowIcon(icon);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
