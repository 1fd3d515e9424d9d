#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/Unit1.h"
#include "platform/SignalCleanup.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Ended by a signal, the window leaves no working folder behind.
  InstallSignalCleanup();
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kTresslingVersion));
  // Every size the resources hold; each image tells its own size.
  QIcon icon;
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& name : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(name));
  application.setWindowIcon(icon);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
