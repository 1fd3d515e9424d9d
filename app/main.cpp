#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/Unit1.h"
#include "platform/SignalCleanup.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Ended by a signal, the window leaves no working folder behind.
  InstallSignalCleanup();
  // Qt's own dialogs and menus in the user's language, where the system has
  // Qt's translations.
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    application.installTranslator(&qt_texts);
  }
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kTresslingVersion));
  // Every size the resources hold; each image tells its own size.
  QIcon icon;
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& name : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(name));
  application.setWindowIcon(icon);
  QCommandLineParser arguments;
  arguments.setApplicationDescription(
      QStringLiteral("Turns a picture into the avatar lines that go at the end of a subtitle file."));
  arguments.addHelpOption();
  arguments.addVersionOption();
  arguments.addPositionalArgument(QStringLiteral("picture"),
                                  QStringLiteral("A picture to load once the window is shown (.bmp, .ico, .wmf, .emf)."),
                                  QStringLiteral("[picture]"));
  arguments.process(application);

  TForm1 form;
  Form1 = &form;
  form.show();
  // As the file manager's "Open with" asks: after the usual start-up.
  if (!arguments.positionalArguments().isEmpty()) form.LoadPicture(arguments.positionalArguments().first());
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
