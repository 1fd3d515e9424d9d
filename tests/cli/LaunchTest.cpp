#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Launch.h"

namespace {

// Which command lines the tool on the PATH hands to its full build: only
// those it can answer alone stay, so both always answer alike.
TEST(CliLaunch, CommandLinesThatMayNeedPicturesGoToTheFullBuild) {
  const struct {
    std::vector<const char*> args;
    bool full;
  } rows[] = {
      {{}, false},
      {{"--version"}, false},
      {{"encode"}, false},
      {{"encode", "logo.BMP", "--position", "right", "--frames={1}{2}", "--block", "time"}, false},
      {{"decode", "film.srt", "-o", "out.bmp", "--force"}, false},
      {{"append", "film.txt", "FILM.SUB", "icon.ico", "--backup", "--dry-run", "--time", "-1"}, false},
      {{"append", "film.ass", "old.SSA", "--from", "0:00:01", "--to=0:00:02", "--overlay-height", "90"}, false},
      {{"encode", "--block", "ass", "logo.bmp"}, false},
      {{"prepare", "logo.png", "-o", "a.bmp"}, true},
      {{"encode", "logo.png"}, true},
      {{"encode", "logo.bmp", "--prepare"}, true},
      {{"encode", "--height", "20"}, true},
      {{"append", "film.srt"}, true},
      {{"append", "film"}, true},
      {{"encode", "--help"}, true},
      {{"--help"}, true},
      {{"unknown"}, true},
      {{"encode", "--bogus=yes"}, true},
  };
  for (const auto& row : rows) {
    std::vector<const char*> argv = {"tressling-cli"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    std::string shown;
    for (const char* arg : row.args) shown += std::string(arg) + " ";
    EXPECT_EQ(NeedsPictureSupport(TCommandLine(), static_cast<int>(argv.size()), argv.data()), row.full) << shown;
  }
}

// The launcher knows every option the parser has: each option that takes a
// value has it skipped, so that a value of any form never sends a command
// line to the full build; each that needs pictures sends it there.
TEST(CliLaunch, KnowsEveryOptionOfTheParser) {
  const TCommandLine parser;
  const std::vector<std::pair<std::string, std::string>> options = parser.Options();
  ASSERT_GT(options.size(), 20u);
  for (const auto& [command, option] : options) {
    SCOPED_TRACE(command + " " + option);
    const TCommandLine::TOptionUse use = parser.UseOf(command, option);
    ASSERT_NE(use, TCommandLine::TOptionUse::kUnknown);
    if (command == "prepare") continue;  // prepare always goes to the full build
    std::vector<const char*> argv = {"tressling-cli", command.c_str(), option.c_str()};
    if (use == TCommandLine::TOptionUse::kValue) argv.push_back("picture.png");
    EXPECT_EQ(NeedsPictureSupport(parser, static_cast<int>(argv.size()), argv.data()),
              use == TCommandLine::TOptionUse::kNeedsPictures);
  }
  const std::vector<const char*> needing_pictures = {"--prepare", "--height", "--max-width", "--colours", "--no-dither",
                                              "--background", "--fit", "--verbose"};
  for (const char* option : needing_pictures) {
    EXPECT_EQ(parser.UseOf("append", option), TCommandLine::TOptionUse::kNeedsPictures) << option;
  }
}

}  // namespace
