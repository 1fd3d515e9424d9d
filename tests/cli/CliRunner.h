// Runs tressling-cli in this process, as a shell would run it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

struct CliResult {
  int status;
  std::string out, err;
};

inline CliResult RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), "tressling-cli");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}
