#include <iostream>

#include "cli/Cli.h"
#include "platform/SignalCleanup.h"

int main(int argc, char** argv) {
  // Ctrl-C or kill during a rewrite leaves no temporary file behind.
  InstallSignalCleanup();
  return RunCli(argc, argv, std::cout, std::cerr);
}
