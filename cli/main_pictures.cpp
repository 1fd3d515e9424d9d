#include <iostream>

#include "cli/Cli.h"
#include "port/SignalCleanup.h"

// The full build, with Qt's image readers and the colour quantiser: run by
// the light one for the command lines that may need them (see Launch.h).
int main(int argc, char** argv) {
  // Ctrl-C or kill during a rewrite leaves no temporary file behind.
  port::InstallSignalCleanup();
  return RunCli(argc, argv, std::cout, std::cerr);
}
