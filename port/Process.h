// This program as a process of the system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace port {

// The program's arguments in UTF-8, the program's name first: argv as given
// on POSIX; on Windows, where argv is in the ANSI code page, the wide
// command line the program was started with.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Where the system's shell leaves it to programs (Windows), each argument
// but the first that is no option (no leading -) and holds * or ? becomes
// the names of the files it matches, in name order, or stays as it is when
// it matches none; elsewhere the arguments as they are, since the shell
// has expanded them. ProgramArguments gives them so expanded.
std::vector<std::string> ExpandWildcards(std::vector<std::string> arguments);

// Makes standard input and output carry every byte as it is (no line-end
// translation) to files and pipes, and std::cout and std::cerr show their
// UTF-8 on a console in any script, leaving its code pages as they were.
// Nothing to do on POSIX.
void UseBinaryStandardStreams();

// How many columns wide the terminal or console standard output shows in
// is; nothing when it goes to a file or a pipe.
std::optional<int> OutputColumns();
// The same for standard error.
std::optional<int> ErrorColumns();

// Whether standard error goes to a terminal or console (not a file or a
// pipe): where a line that redraws itself can show progress.
bool ErrorIsTerminal();

// Whether an argument is a way to ask a program for help that the system's
// programs know: "-?" everywhere; on Windows "/?", "/h" and "/help" too
// (on POSIX those are files).
bool AsksForHelp(std::string_view argument);

// Whether the program's console is its own: opened for it, as Windows does
// for a console program started from Explorer (a double click, a file
// dropped on it), and closed as it ends, with its output shown there (not
// taken by a script). Never on POSIX.
bool ConsoleIsOwn();
// Waits until a key is pressed in the console; at once where there is none
// to read from.
void WaitForKey();

// The full path of this program's own file, or empty when the system cannot tell.
std::string ProgramFile();

// Runs the program at path with argv (argv[0] first, null at the end) in
// place of this process. Returns only when it cannot be run: the system's
// reason.
std::string ReplaceProcess(const std::string& path, char** argv);

}  // namespace port
