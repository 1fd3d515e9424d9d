#include <iostream>

#include "cli/Cli.h"
#include "cli/Launch.h"
#include "cli/WrappedLines.h"
#include "port/Process.h"
#include "port/SignalCleanup.h"

// The build that loads no Qt (see Launch.h).
int main(int argc, char** argv) {
  TCommandLine command_line;
  if (NeedsPictureSupport(command_line, argc, argv)) return RunWithPictureSupport(argv);
  // Ctrl-C or kill during a rewrite leaves no temporary file behind.
  port::InstallSignalCleanup(kInterruptedWords);
  TWrappedLines errors(std::cerr, port::ErrorColumns());
  return RunCli(command_line, argc, argv, std::cout, errors);
}
