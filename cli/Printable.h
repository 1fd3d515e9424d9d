// Text taken from a file, made safe to print.
#pragma once

#include <string>
#include <string_view>

// Text taken from a file, made safe to print: control characters, bytes
// that are not UTF-8 and the C1 controls a terminal may obey are shown as
// \xNN, so that nothing read can move the cursor, colour the text or forge
// a line of the report.
std::string Printable(std::string_view text);
