#include <iostream>

#include "cli/Cli.h"
#include "cli/Launch.h"
#include "port/SignalCleanup.h"

// The build that loads no Qt (see Launch.h).
int main(int argc, char** argv) {
  if (NeedsPictureSupport(argc, argv)) return RunWithPictureSupport(argv);
  // Ctrl-C or kill during a rewrite leaves no temporary file behind.
  port::InstallSignalCleanup();
  return RunCli(argc, argv, std::cout, std::cerr);
}
