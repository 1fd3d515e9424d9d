#include "cli/Launch.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Paths.h"
#include "port/Process.h"

namespace {

// The window's picture formats and the usual subtitle files: names this
// build takes as they come.
bool IsPlainName(std::string_view arg) {
  const std::string extension = LowerFileExtension(arg);
  for (const char* plain : {"bmp", "ico", "wmf", "emf", "txt", "sub", "ass", "ssa"}) {
    if (extension == plain) return true;
  }
  return false;
}

}  // namespace

bool NeedsPictureSupport(int argc, const char* const* argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  if (command != "encode" && command != "decode" && command != "append") return command != "--version";
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg.front() == '-') {
      const std::string_view name = arg.substr(0, arg.find('='));
      const bool with_value =
          name == "--position" || name == "--frames" || name == "--time" || name == "--block" || name == "-o" ||
          name == "--from" || name == "--to" || name == "--overlay-height";
      const bool flag = name == arg && (name == "--force" || name == "--dry-run" || name == "--backup");
      if (!with_value && !flag) return true;
      if (with_value && name == arg) ++i;  // its value follows
      continue;
    }
    // decode's one name is a subtitle file's, whatever it is called.
    if (command != "decode" && !IsPlainName(arg)) return true;
  }
  return false;
}

int RunWithPictureSupport(char** argv) {
  const std::filesystem::path self = port::ProgramFile();
  const std::filesystem::path full = self.parent_path() / ".." / "libexec" / "tressling" / "tressling-cli";
  const std::string reason = self.empty() ? "this program cannot tell where it is" : port::ReplaceProcess(full, argv);
  std::fprintf(stderr, "tressling-cli: cannot run %s, the build that reads pictures: %s\n", full.c_str(),
               reason.c_str());
  return 1;
}
