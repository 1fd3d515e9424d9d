#include "cli/HelpText.h"

#include <algorithm>

namespace {

// Where the text of a line's continuations starts: after an option and the
// gap of two spaces or more beside it, else at the line's own indent.
size_t HangingIndent(std::string_view line) {
  const size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const size_t gap = line.find("  ", indent);
  if (indent > 0 && gap != std::string_view::npos) {
    const size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string_view::npos) return text;
  }
  return indent;
}

void WrapLine(std::string_view line, size_t columns, std::string& out) {
  size_t hang = HangingIndent(line);
  std::string current(line.substr(0, hang));
  // Continuations under a description that starts past the middle would
  // leave too little room: they go under the line's own indent then.
  if (hang > columns / 2) hang = std::min(line.find_first_not_of(' '), line.size());
  bool words = false;
  for (std::string_view rest = line.substr(current.size()); !rest.empty();) {
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::string_view word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(word.size());
    if (words && current.size() + 1 + word.size() > columns) {
      out.append(current).push_back('\n');
      current.assign(hang, ' ');
      words = false;
    }
    if (words) current.push_back(' ');
    current.append(word);
    words = true;
  }
  out.append(current).push_back('\n');
}

}  // namespace

std::string WrapHelp(std::string_view help, int columns) {
  const size_t width = static_cast<size_t>(std::max(columns, kNarrowestHelp));
  std::string out;
  out.reserve(help.size() + help.size() / 16);
  while (!help.empty()) {
    const size_t end = help.find('\n');
    const std::string_view line = help.substr(0, end);
    if (line.size() <= width) {
      out.append(line);
      out.push_back('\n');
    } else {
      WrapLine(line, width, out);
    }
    if (end == std::string_view::npos) {
      out.pop_back();  // as the text ended: without a line end
      break;
    }
    help.remove_prefix(end + 1);
  }
  return out;
}
