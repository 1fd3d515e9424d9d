/*
 * Gives all callers one QSettings object, constructed on the first call.
 */
#include "app/Settings.h"

QSettings& Settings() {
  static QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tressling"),
                            QStringLiteral("tressling"));
  return settings;
}
