#include "app/Startup.h"

#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "port/SignalCleanup.h"
#include "platform/Version.h"
#include "text/Languages.h"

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
  port::InstallSignalCleanup();
  // One language per window: Qt's own dialogs, buttons and menus speak the
  // window's language too, under C, POSIX and languages we lack as well.
  const TWindowLanguage language = WindowLanguage(&std::getenv);
  InstallQtTranslation(application, language);
  InstallWindowTranslation(application, language);
  UseWindowLocale(language);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kTresslingVersion));
  // Docks and Wayland compositors match the window to its desktop entry,
  // and so to its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tressling.Tressling"));
}

TWindowLanguage WindowLanguage(const std::function<const char*(const char*)>& environment) {
  return LanguageOfEnvironment(environment) == "en" ? TWindowLanguage::kEnglish : TWindowLanguage::kPolish;
}

QTranslator* InstallQtTranslation(QCoreApplication& application, TWindowLanguage language) {
  auto* texts = new QTranslator(&application);
  const QString file =
      language == TWindowLanguage::kEnglish ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_pl");
  if (!texts->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete texts;
    return nullptr;
  }
  QCoreApplication::installTranslator(texts);
  return texts;
}

void UseWindowLocale(TWindowLanguage language) {
  QLocale::setDefault(language == TWindowLanguage::kEnglish ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                                            : QLocale(QLocale::Polish, QLocale::Poland));
}

QTranslator* InstallWindowTranslation(QCoreApplication& application, TWindowLanguage language) {
  auto* texts = new QTranslator(&application);
  const QString file = language == TWindowLanguage::kEnglish ? QStringLiteral(":/i18n/tressling_en.qm")
                                                             : QStringLiteral(":/i18n/tressling_pl.qm");
  if (!texts->load(file)) {
    delete texts;
    return nullptr;
  }
  QCoreApplication::installTranslator(texts);
  return texts;
}

void ShowMainWindow(QWidget& window) {
  new TIconAfterFirstPaint(window);
  window.show();
}
