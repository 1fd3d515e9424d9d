// This program as a process of the system.
#pragma once

#include <string>

namespace port {

// The full path of this program's own file, or empty when the system cannot tell.
std::string ProgramFile();

// Runs the program at path with argv (argv[0] first, null at the end) in
// place of this process. Returns only when it cannot be run: the system's
// reason.
std::string ReplaceProcess(const std::string& path, char** argv);

}  // namespace port
