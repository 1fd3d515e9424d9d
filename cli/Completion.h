// The shell's completion of tressling-cli's command lines, made from the
// parser itself: every command and option the tool takes, the values of
// those that take one of a set, and file names elsewhere.
#pragma once

#include <string>

namespace CLI {
class App;
}  // namespace CLI

// A bash completion script (complete -F) for the parser's commands.
std::string BashCompletion(CLI::App& parser);
