// tressling-cli: the avatar lines from a shell.
#pragma once

#include <iosfwd>

#include "cli/CommandLine.h"

// What the tool says when Ctrl-C stops it, after the cleanup.
inline constexpr char kInterruptedWords[] =
    "\ntressling-cli: stopped (Ctrl-C): a file being written is left as it was\n";

// Runs the tool with its arguments (argv[0] is the program), parsed by
// command_line. Returns the exit status: 0 done, 1 failed (message on err),
// 2 wrong usage.
int RunCli(TCommandLine& command_line, int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// The same with a parser of its own.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Before a console of the program's own closes (one Windows opened for it,
// from Explorer): after wrong usage, where a double click or a dropped file
// leads, how the tool is run; then that a key closes the window.
void SayBeforeTheConsoleCloses(int status, std::ostream& out);
