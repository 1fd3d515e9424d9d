// Text taken from a file, made safe to print.
#pragma once

#include <string>
#include <string_view>

// Text taken from a file, made safe to print: control characters, bytes
// that are not UTF-8 and the C1 controls a terminal may obey are shown as
// \xNN, so that nothing read can move the cursor, colour the text or forge
// a line of the report. A backslash that a text holds before an x is shown
// as \x5C, so that every \x in what is printed is one of these.
std::string Printable(std::string_view text);
// A file's name, made safe to print as Printable makes text, but each
// backslash shown as it is: a name is printed as the system writes it
// (C:\work\xfolder\x2.bmp), only what cannot be shown escaped.
std::string PrintablePath(std::string_view path);
