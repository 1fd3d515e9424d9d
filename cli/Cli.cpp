/*
 * Turns a command line into one command's run and an exit status. The arguments are first
 * rewritten so that every way of asking for help becomes --help, then parsed into the
 * TCommandLine, completed by Finish and handed to the chosen command. Failures travel as
 * exceptions to the end of RunCli, where a usage error gives 2 and anything else 1.
 */
#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/HelpText.h"
#include "platform/Exception.h"
#include "port/Process.h"

int RunCli(TCommandLine& command_line, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App& app = command_line.Parser();
  try {
    // The system's own ways to ask for help mean what --help does, and so
    // does "help" or "help COMMAND".
    std::vector<const char*> args(argv, argv + argc);
    for (const char*& arg : args) {
      if (port::AsksForHelp(arg)) arg = "--help";
    }
    // "help append" becomes "append --help", and "help" alone becomes "--help". The word has to
    // go, or it would be refused below as an unknown command.
    if (argc >= 2 && std::string_view(args[1]) == "help") {
      args.erase(args.begin() + 1);
      args.push_back("--help");
      argc = static_cast<int>(args.size());
    }
    // Plainer words than the parser's for a missing or mistyped command.
    if (argc < 2) throw TUsageError("no command");
    const std::string first = args[1];
    const bool known = first == "encode" || first == "decode" || first == "append" || first == "prepare";
    if (!first.starts_with("-") && !known) throw TUsageError("unknown command: " + first);
    try {
      // CLI11 reports help and version as exceptions derived from ParseError, so their handlers
      // must stand before that one; otherwise asking for help would count as wrong usage.
      app.parse(argc, args.data());
    } catch (const CLI::CallForHelp& e) {
      std::ostringstream help;
      const int status = app.exit(e, help, err);
      out << WrapHelp(help.view(), port::OutputColumns().value_or(kHelpColumns));
      return status;
    } catch (const CLI::CallForVersion& e) {
      return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
      throw TUsageError(e.what());
    }
    // Must come after the parse and before any command: it fills append.kept and the shape values
    // from what was given.
    command_line.Finish();
    switch (command_line.Chosen()) {
      case TCommand::kEncode: return Encode(command_line.encode, out, err);
      case TCommand::kDecode: return Decode(command_line.decode, out);
      case TCommand::kAppend: return Append(command_line.append, out, err);
      case TCommand::kPrepare: return Prepare(command_line.prepare, out, err);
    }
    return 1;
  } catch (const TUsageError& e) {
    // Usage errors thrown by the commands themselves, such as those of AppendFilesOf, arrive here
    // too.
    err << "tressling-cli: " << e.What() << "\nRun tressling-cli --help (or COMMAND --help) for more information.\n";
    return 2;
  } catch (...) {
    err << "tressling-cli: " << CurrentExceptionMessage() << '\n';
    return 1;
  }
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // A new parser for each call, so that no option given in one run counts as given in the next.
  TCommandLine command_line;
  return RunCli(command_line, argc, argv, out, err);
}

void SayBeforeTheConsoleCloses(int status, std::ostream& out) {
  if (status == 2) {
    out << "\ntressling-cli works in a Command Prompt: open one in the folder of your films\n"
           "(type cmd in Explorer's address bar there) and run, for example:\n"
           "  tressling-cli append film.txt logo.bmp\n"
           "or tressling-cli --help for every command.\n";
  }
  out << "\nPress a key to close this window.\n";
  out.flush();
}
