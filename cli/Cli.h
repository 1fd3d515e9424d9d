// tressling-cli: the avatar lines from a shell.
#pragma once

#include <iosfwd>

// Runs the tool with its arguments (argv[0] is the program). Returns the
// exit status: 0 done, 1 failed (message on err), 2 wrong usage.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
