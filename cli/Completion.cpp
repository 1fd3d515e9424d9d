/*
 * Walks the parser's commands and options into maps, then prints them as one bash function. That
 * function looks first at the word before the cursor, to offer an option's values, and then at the
 * command, to offer its option names. Values are keyed by option name alone, so a name that
 * several commands share has one entry, set by the last command walked.
 */
#include "cli/Completion.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

// The values an option takes, where its check is one of a set ("{a,b,c}"
// as the parser words it); none otherwise.
std::string ChoicesOf(CLI::Option& option) {
  // The loop has no count to stop at: the library throws OptionNotFound for an index past the last
  // check, and that ends the search.
  for (int i = 0;; ++i) {
    CLI::Validator* check = nullptr;
    try {
      check = option.get_validator(i);
    } catch (const CLI::OptionNotFound&) {
      return {};
    }
    if (check == nullptr) return {};
    std::string words = check->get_description();
    // The size test comes first because front() and back() need a character. A check worded
    // otherwise is passed over, as a set may follow it. "{a,b}" becomes "a b", the word list
    // compgen -W expects, so a choice containing a space would split in two.
    if (words.size() < 2 || words.front() != '{' || words.back() != '}') continue;
    words = words.substr(1, words.size() - 2);
    for (char& c : words) c = c == ',' ? ' ' : c;
    return words;
  }
}

// The parser keeps names without their dashes: "o" becomes "-o" and "force" becomes "--force".
std::vector<std::string> NamesOf(const CLI::Option& option) {
  std::vector<std::string> names;
  for (const std::string& name : option.get_snames()) names.push_back("-" + name);
  for (const std::string& name : option.get_lnames()) names.push_back("--" + name);
  return names;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

std::string BashCompletion(CLI::App& parser) {
  std::vector<std::string> commands;
  std::map<std::string, std::vector<std::string>> options_of;
  // Each option that takes a value, by its name: the values offered, empty
  // for a name of a file, "-" for a value of the user's own.
  std::map<std::string, std::string> values_of;
  // The filter that accepts everything is needed: without one, the library lists only the commands
  // a parse has chosen.
  for (CLI::App* command : parser.get_subcommands([](CLI::App*) { return true; })) {
    commands.push_back(command->get_name());
    std::vector<std::string>& options = options_of[command->get_name()];
    for (CLI::Option* option : command->get_options()) {
      if (option->get_positional()) continue;
      for (const std::string& name : NamesOf(*option)) {
        options.push_back(name);
        // A flag stays among the option names but gets no values, so the word after it completes
        // like any other.
        if (option->get_expected_max() == 0) continue;  // a flag
        const std::string choices = ChoicesOf(*option);
        // A set of choices wins; failing that, "-o" is told by its name alone.
        values_of[name] = !choices.empty() ? choices : name == "-o" ? "" : "-";
      }
    }
  }
  std::string script =
      "# Bash completion for tressling-cli, made from its command line by the build.\n"
      "_tressling_cli() {\n"
      "  local cur prev command\n"
      "  cur=${COMP_WORDS[COMP_CWORD]}\n"
      "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  command=${COMP_WORDS[1]}\n"
      "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
      "    mapfile -t COMPREPLY < <(compgen -W \"" + Joined(commands) + " help --help --version\" -- \"$cur\")\n"
      "    return\n"
      "  fi\n"
      "  case $prev in\n";
  // Turned round so that options with the same values share one case branch: if --from and --to
  // both take free text, they come out as "--from|--to)".
  std::map<std::string, std::vector<std::string>> by_values;
  for (const auto& [name, values] : values_of) by_values[values].push_back(name);
  for (const auto& [values, names] : by_values) {
    std::string pattern;
    for (const std::string& name : names) pattern += (pattern.empty() ? "" : "|") + name;
    script += "    " + pattern + ")\n";
    // Returning at once offers nothing, rather than going on to the file names at the end of the
    // function.
    if (values == "-") {
      script += "      return ;;\n";
    } else if (values.empty()) {
      script += "      compopt -o filenames 2>/dev/null\n"
                "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
                "      return ;;\n";
    } else {
      script += "      mapfile -t COMPREPLY < <(compgen -W \"" + values + "\" -- \"$cur\")\n"
                "      return ;;\n";
    }
  }
  script += "  esac\n"
            "  local options=\"\"\n"
            "  case $command in\n";
  for (const auto& [command, options] : options_of) {
    script += "    " + command + ") options=\"" + Joined(options) + "\" ;;\n";
  }
  // A command without a branch of its own leaves options empty. A word starting with "-" gets
  // option names, anything else file names.
  script += "  esac\n"
            "  if [[ $cur == -* ]]; then\n"
            "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
            "  else\n"
            "    compopt -o filenames 2>/dev/null\n"
            "    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
            "  fi\n"
            "}\n"
            "complete -F _tressling_cli tressling-cli\n";
  return script;
}
