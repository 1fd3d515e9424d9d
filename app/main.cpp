#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <string_view>

#include "app/Startup.h"
#include "app/Unit1.h"
#include "platform/Version.h"

namespace {

void Describe(QCommandLineParser& arguments) {
  arguments.setApplicationDescription(
      QStringLiteral("Turns a picture into the avatar lines that go at the end of a subtitle file."));
  arguments.addHelpOption();
  arguments.addVersionOption();
  arguments.addPositionalArgument(QStringLiteral("picture"),
                                  QStringLiteral("A picture to load once the window is shown, as the load command "
                                                 "would: a BMP file, any picture Qt reads, or a subtitle file."),
                                  QStringLiteral("[picture]"));
}

// Whether the arguments ask only for the help or the version, which need
// no display: they are answered before a platform plugin is loaded.
bool AsksHelpOrVersion(int argc, char** argv) {
  return std::any_of(argv + 1, argv + argc, [](const char* arg) {
    const std::string_view a(arg);
    return a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" || a == "--version";
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksHelpOrVersion(argc, argv)) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kTresslingVersion));
    QCommandLineParser arguments;
    Describe(arguments);
    arguments.process(application);  // prints and exits
    return 0;
  }
  QApplication application(argc, argv);
  PrepareApplication(application);
  QCommandLineParser arguments;
  Describe(arguments);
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
