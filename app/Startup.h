// What the program sets up around its window.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include <functional>

// Removes the working folder when a signal ends the program, loads Qt's own
// translations for the user's language where the system has them and the
// window's own as WindowLanguage says, and sets
// the version and the desktop entry's name. The translator belongs to the
// application.
void PrepareApplication(QApplication& application);

// The languages of the window's own texts.
enum class TWindowLanguage {
  kPolish,   // the designed captions, as they stand
  kEnglish,
};

// The window's language as the environment asks: the first entry of
// LANGUAGE (the first of its list the window has), else LC_ALL, LC_MESSAGES
// or LANG, the first that is set. English for English; Polish for Polish,
// for the C and POSIX locales and for any language the window has no
// translation for.
TWindowLanguage WindowLanguage(const std::function<const char*(const char*)>& environment);

// Installs the translation of the window's own texts into that language;
// the translator belongs to the application. Nothing when the program's
// resources lack it.
QTranslator* InstallWindowTranslation(QCoreApplication& application, TWindowLanguage language);
// Qt's own texts (buttons, file dialogs, edit menus) in the same language,
// from the system's Qt translations; nullptr where the system lacks them.
QTranslator* InstallQtTranslation(QCoreApplication& application, TWindowLanguage language);

// Makes the window's language the default locale's too, so that what Qt
// words by the locale (the file dialog's sizes and kinds of file) speaks it
// under C, POSIX and languages the window lacks.
void UseWindowLocale(TWindowLanguage language);

// Shows the main window. The window icon, every size the resources hold,
// follows once the window is painted: the first image read in a process
// looks through Qt's image plugins, which costs more than painting the
// whole window, and the window is what the user waits for.
void ShowMainWindow(QWidget& window);
