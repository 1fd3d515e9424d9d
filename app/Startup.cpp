#include "app/Startup.h"

#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "platform/SignalCleanup.h"
#include "platform/Version.h"

namespace {

void SetWindowIcon() {
  QIcon icon;
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& name : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(name));
  QApplication::setWindowIcon(icon);
}

// Sets the window icon once the window it watches is painted, then goes.
class TIconAfterFirstPaint : public QObject {
 public:
  explicit TIconAfterFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // After the paint, from the event loop.
      QTimer::singleShot(0, parent(), SetWindowIcon);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void PrepareApplication(QApplication& application) {
  // Ended by a signal, the window leaves no working folder behind.
  InstallSignalCleanup();
  // Qt's own dialogs and menus in the user's language, where the system has
  // Qt's translations.
  auto* qt_texts = new QTranslator(&application);
  if (qt_texts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt_texts);
  }
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kTresslingVersion));
  // Docks and Wayland compositors match the window to its desktop entry,
  // and so to its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tressling.Tressling"));
}

void ShowMainWindow(QWidget& window) {
  new TIconAfterFirstPaint(window);
  window.show();
}
