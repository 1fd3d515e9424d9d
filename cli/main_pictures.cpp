#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/WrappedLines.h"
#include "port/Process.h"
#include "port/SignalCleanup.h"

// The full build, with the picture readers and the colour quantiser: on
// Linux run by the light one for the command lines that may need them (see
// Launch.h); on Windows the one program.
int main(int argc, char** argv) {
  port::UseBinaryStandardStreams();
  // Ctrl-C or kill during a rewrite leaves no temporary file behind.
  port::InstallSignalCleanup(kInterruptedWords);
  const std::vector<std::string> arguments = port::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  TWrappedLines errors(std::cerr, port::ErrorColumns());
  const int status = RunCli(static_cast<int>(pointers.size()), pointers.data(), std::cout, errors);
  // A console opened for the program closes with it: what it said stays until a key.
  if (port::ConsoleIsOwn()) {
    SayBeforeTheConsoleCloses(status, std::cout);
    port::WaitForKey();
  }
  return status;
}
