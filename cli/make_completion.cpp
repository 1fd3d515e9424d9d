#include <iostream>

#include "cli/CommandLine.h"
#include "cli/Completion.h"

// Prints tressling-cli's bash completion, made from its command line, for
// the build to install.
int main() {
  TCommandLine command_line;
  std::cout << BashCompletion(command_line.Parser());
  return std::cout.flush() ? 0 : 1;
}
