// What the program sets up around its window.
#pragma once

#include <QApplication>
#include <QWidget>

// Removes the working folder when a signal ends the program, loads Qt's own
// translations for the user's language where the system has them, and sets
// the version and the desktop entry's name. The translator belongs to the
// application.
void PrepareApplication(QApplication& application);

// Shows the main window. The window icon, every size the resources hold,
// follows once the window is painted: the first image read in a process
// looks through Qt's image plugins, which costs more than painting the
// whole window, and the window is what the user waits for.
void ShowMainWindow(QWidget& window);
