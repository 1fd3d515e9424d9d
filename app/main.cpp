#include <QApplication>
#include <QCommandLineParser>

#include "app/Startup.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  PrepareApplication(application);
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
  ShowMainWindow(form);
  // As the file manager's "Open with" asks: after the usual start-up.
  if (!arguments.positionalArguments().isEmpty()) form.LoadPicture(arguments.positionalArguments().first());
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
