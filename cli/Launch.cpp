/*
 * Judges from the arguments alone whether this build can do the work. The scan stops at the first
 * argument that calls for the full build, and an option the parser does not know counts as one.
 */
#include "cli/Launch.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "port/Process.h"
#include "workflow/Names.h"

bool NeedsPictureSupport(const TCommandLine& parser, int argc, const char* const* argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  // With no arguments, or --version first, the program answers for itself; another first word, a
  // mistyped command included, goes to the full build.
  if (command != "encode" && command != "decode" && command != "append") return command != "--version";
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg.front() == '-') {
      const size_t equals = arg.find('=');
      switch (parser.UseOf(command, arg.substr(0, equals))) {
        case TCommandLine::TOptionUse::kUnknown:
        case TCommandLine::TOptionUse::kNeedsPictures:
          return true;
        case TCommandLine::TOptionUse::kFlag:
          if (equals != std::string_view::npos) return true;
          break;
        case TCommandLine::TOptionUse::kValue:
          // Skipped so that the value is not judged as a file name below; an option written with =
          // carries its value in the same argument.
          if (equals == std::string_view::npos) ++i;  // its value follows
          break;
      }
      continue;
    }
    // decode's one name is a subtitle file's, whatever it is called; the
    // others take the window's pictures and films as they come, and append
    // a script on standard input.
    if (command == "append" && arg == "-") continue;
    if (command != "decode" && !IsAvatarPictureName(arg) && !IsSubtitleFileName(arg)) return true;
  }
  return false;
}

int RunWithPictureSupport(char** argv) {
  const std::filesystem::path self = port::ProgramFile();
  const std::filesystem::path full = self.parent_path() / ".." / "libexec" / "tressling" / "tressling-cli";
  // With self empty, full would be a path relative to the working directory, so nothing is run.
  // ReplaceProcess comes back only on failure, with the reason.
  const std::string reason = self.empty() ? "this program cannot tell where it is" : port::ReplaceProcess(full, argv);
  std::fprintf(stderr, "tressling-cli: cannot run %s, the build that reads pictures: %s\n", full.c_str(),
               reason.c_str());
  return 1;
}
