// What the window remembers between runs, where QSettings keeps a user's
// settings (on Linux ~/.config/Tressling/tressling.conf): the preparation
// options, the file dialogs' folders and filter, the window's place.
#pragma once

#include <QSettings>

// The settings, opened for reading and writing.
QSettings& Settings();
