// Text for a console, as the console takes it.
#pragma once

#include <windows.h>

namespace port {

// Makes std::cout and std::cerr, where they go to a console, write their
// bytes (UTF-8) to it as UTF-16 text in whole lines, whatever the console's
// code page: the console shows every script, and its code pages stay as
// the user had them. Where they go to a file or a pipe, nothing changes.
void UseConsoleText();

}  // namespace port
