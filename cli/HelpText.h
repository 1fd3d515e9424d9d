// The help as a console shows it: wrapped to its width.
#pragma once

#include <string>
#include <string_view>

// The widest help line where output goes to no terminal, and the narrowest
// wrapped to on any.
inline constexpr int kHelpColumns = 80;
inline constexpr int kNarrowestHelp = 40;

// The help text with each line longer than columns broken between words.
// A line that sets an option beside its description (two spaces or more
// between them) goes on under the description's start; any other under its
// own indent. A word longer than the room is left whole.
std::string WrapHelp(std::string_view help, int columns);
