#include "app/CoreTexts.h"

#include <QCoreApplication>

QString Translated(const TText& text) {
  return QString::fromStdString(text.In([](const char* pattern) {
    // Where the window has no translation, the pattern as written.
    return QCoreApplication::translate("Core", pattern).toStdString();
  }));
}
