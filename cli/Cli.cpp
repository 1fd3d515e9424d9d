#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

#include "cli/Commands.h"
#include "platform/Exception.h"

int RunCli(TCommandLine& command_line, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App& app = command_line.Parser();
  try {
    // Plainer words than the parser's for a missing or mistyped command.
    if (argc < 2) throw TUsageError("no command");
    const std::string first = argv[1];
    const bool known = first == "encode" || first == "decode" || first == "append" || first == "prepare";
    if (!first.starts_with("-") && !known) throw TUsageError("unknown command: " + first);
    try {
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
      return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
      return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
      throw TUsageError(e.what());
    }
    command_line.Finish();
    switch (command_line.Chosen()) {
      case TCommand::kEncode: return Encode(command_line.encode, out, err);
      case TCommand::kDecode: return Decode(command_line.decode, out);
      case TCommand::kAppend: return Append(command_line.append, out, err);
      case TCommand::kPrepare: return Prepare(command_line.prepare, out, err);
    }
    return 1;
  } catch (const TUsageError& e) {
    err << "tressling-cli: " << e.What() << "\nRun tressling-cli --help (or COMMAND --help) for more information.\n";
    return 2;
  } catch (...) {
    err << "tressling-cli: " << CurrentExceptionMessage() << '\n';
    return 1;
  }
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  TCommandLine command_line;
  return RunCli(command_line, argc, argv, out, err);
}
