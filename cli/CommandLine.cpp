/*
 * Declares the tool's commands and options and ties each option to a field that the commands later
 * read. The constructor builds the whole parser, a parse writes into the argument structs, and
 * Finish then derives what the parser cannot set by itself, such as which of a film's own values
 * append keeps. Chosen and Finish belong after a successful parse. UseOf and Options only look at
 * the declarations, so they can be called without one.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "avatar/LineEncoding.h"
#include "avatar/Position.h"
#include "workflow/Values.h"
#include "cli/PictureTools.h"
#include "platform/ColourNames.h"
#include "prepare/SourcePicture.h"
#include "platform/Version.h"

namespace {

// The line lengths --fit takes: from a line's prefix and a few digits to
// far beyond what any player keeps.
constexpr int kMinFit = 64;
// 1 << 20 is 1048576 characters.
constexpr int kMaxFit = 1 << 20;

// The limits are spelled from the constants, so the help text follows when they change.
std::string Footer() {
  return "Frame-based lines over " + std::to_string(kFrameLineKept) + " characters and time-based ones over " +
         std::to_string(kTimeLineKept) + " are\nwarned of: a common player cuts them there.\n"
         "Exit status: 0 done, 1 failed, 2 wrong usage.";
}

// A check by the rule every front end follows, in its words.
std::function<std::string(const std::string&)> Rule(TText (*problem)(std::string_view)) {
  // CLI11 takes an empty string from a check as acceptance and any other as the error to show, so
  // the problem function must return an empty text for a good value. The check sees the argument
  // as typed, before it is converted.
  return [problem](const std::string& value) { return problem(value).English(); };
}

// Taken from the same table as the position lines of the --changes reply, so a position added
// there is accepted here as well.
std::vector<std::string> PositionOptions() {
  std::vector<std::string> options;
  for (const TPositionFacts& facts : kPositions) options.emplace_back(facts.option);
  return options;
}

// The colours an avatar may have, as the parser words a set: "{16,256}".
std::string ColourChoices() {
  std::string words;
  // The opening brace is written only while words is empty, and a comma before each later choice.
  for (const int choice : kColourChoices) words += (words.empty() ? "{" : ",") + std::to_string(choice);
  return words + "}";
}

// The parser keeps references to the fields of placement, so the struct must live as long as the
// parser. capture_default_str reads each field as it is now, which means that defaults have to be
// in the struct before this is called.
void AddPlacement(CLI::App* command, TPlacementArgs& placement) {
  command->add_option("--position", placement.position, "where the picture stands")
      ->check(CLI::IsMember(PositionOptions()))
      ->capture_default_str();
  command->add_option("--frames", placement.frames, "display frames of the first frame-based line")
      ->capture_default_str();
  command->add_option("--time", placement.time, "display time of the first time-based line")->capture_default_str();
}

// Binds the overlay's options for encode and append, under the same lifetime rule as AddPlacement.
// --from and --to have no check here: a time that is none passes the parser, and append has it
// refused through OverlayOf in AppendFilesOf.
void AddOverlay(CLI::App* command, TOverlayArgs& overlay) {
  command->add_option("--from", overlay.from, "when an ASS script starts showing the overlay (H:MM:SS[.CC])")
      ->capture_default_str();
  command->add_option("--to", overlay.to, "when it stops")->capture_default_str();
  // Has no captured default, because the automatic height depends on the script; the help text
  // words it instead.
  command->add_option("--overlay-height", overlay.height,
                      "the overlay's height in script pixels (default: a tenth of the script's height, to a whole "
                      "number of pixels per picture pixel)")
      ->check(Rule(OverlayHeightProblem));
  command->add_option("--fade", overlay.fade,
                      "fade the overlay in and out over IN,OUT milliseconds (one number: both; default: none)")
      ->type_name("IN,OUT")
      ->check(Rule(OverlayFadeProblem));
  std::vector<std::string> corners;
  // --corner takes the names of the table that also gives the corner lines of the --changes reply.
  for (const TCornerFacts& facts : kCorners) corners.emplace_back(facts.option);
  command->add_option("--corner", overlay.corner,
                      "stand the overlay in a corner of the picture, as a channel's mark, instead of beside the line")
      ->check(CLI::IsMember(corners))
      ->capture_default_str();
  // The "!" makes --exact the same option with the value false. Either spelling therefore counts
  // as given in Finish, and --exact on the command line overrides the shapes of an overlay already
  // in the script.
  command->add_flag("--trace,!--exact", overlay.trace,
                    "draw a logo as smooth shapes, sharp at any size and cheap to play but lossy (--exact: pixel for "
                    "pixel, the default); the picture itself is carried for decode");
}

// The name an option is given on the command line: its long one, else its short one.
std::string NameOf(const CLI::Option* option) {
  // For "--trace,!--exact" this gives "--trace", and for "-o" it gives "-o". A purely positional
  // argument has neither kind of name, so callers must leave those out first, as Options does.
  if (!option->get_lnames().empty()) return "--" + option->get_lnames().front();
  return "-" + option->get_snames().front();
}

}  // namespace

// Notes an option for UseOf, which compares pointers, and hands it back so that a declaration can
// be wrapped in the call. The parser owns the option; the pointer is good as long as app_ is.
CLI::Option* TCommandLine::NeedingPictures(CLI::Option* option) {
  need_pictures_.push_back(option);
  return option;
}

TCommandLine::TCommandLine()
    : app_(std::make_unique<CLI::App>("Turns a picture into the avatar lines that go at the end of a subtitle file.",
                                      "tressling-cli")) {
  CLI::App& app = *app_;
  app.footer(Footer());
  // Exactly one command has to be given; Chosen relies on it when it takes the first parsed one.
  app.require_subcommand(1);
  // "/films/a.txt" is a file on every system, never an option: the same
  // command lines mean the same on Windows. Subcommands inherit it.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("tressling-cli ") + kTresslingVersion);

  // The options that shape an avatar; prepare always uses them, encode and
  // append with --prepare.
  auto add_shape = [this](CLI::App* command, TShapeArgs& shape) {
    // Every option declared here is noted through NeedingPictures at the end, so a new shape
    // option must join that list too. The three commands each pass their own struct, and one
    // command's shape does not touch another's.
    CLI::Option* height =
        command->add_option("--height", shape.shape.height, "the avatar's height in pixels, the width following")
            ->check(Rule(AvatarHeightProblem))
            ->capture_default_str();
    CLI::Option* max_width =
        command
            ->add_option("--max-width", shape.shape.max_width,
                         "the avatar's widest; a wider picture is scaled to this width, and its height follows")
            ->check(CLI::Range(1, kMaxAvatarWidth))
            ->capture_default_str();
    CLI::Option* colours =
        command->add_option("--colours", shape.shape.colours, "16 (a 4-bit BMP) or 256 (an 8-bit BMP)")
            ->check(Rule(ColoursProblem), ColourChoices())
            ->capture_default_str();
    CLI::Option* no_dither = command->add_flag("--no-dither", shape.no_dither, "reduce the colours without dithering");
    CLI::Option* background =
        command
            ->add_option("--background", shape.background,
                         "the key colour that stands for transparent areas (#RRGGBB or a colour name)")
            ->check(Rule(KeyColourProblem));
    // expected(0, 1) makes the number optional: a bare --fit takes the default string,
    // kFrameLineKept, while "--fit 500" takes 500. The default string does not touch shape.fit
    // when --fit is absent. The check refuses 63 and accepts 64.
    CLI::Option* fit =
        command
            ->add_option("--fit", shape.fit,
                         "choose the largest height up to --height whose lines are all at most MAX characters")
            ->expected(0, 1)
            ->default_str(std::to_string(kFrameLineKept))
            ->check(CLI::Range(kMinFit, kMaxFit))
            ->type_name("[MAX]");
    CLI::Option* verbose = command->add_flag("--verbose", shape.verbose, "show what the picture readers say, too");
    for (CLI::Option* option : {height, max_width, colours, no_dither, background, fit, verbose}) {
      NeedingPictures(option);
    }
  };

  CLI::App* encode_command = app.add_subcommand(
      "encode",
      "Print the frame-based block (MicroDVD), an empty line and the time-based block (TMPlayer) for a picture "
      "(.bmp; an .ico, .wmf or .emf gives an empty picture, as in the window); without one, the built-in avatar.");
  // Not required, unlike the positional arguments of the other commands: without a picture the
  // built-in avatar is used.
  encode_command->add_option("picture", encode.pictures, "the picture");
  AddPlacement(encode_command, encode.placement);
  encode_command
      ->add_option("--block", encode.block,
                   "which block to print; ass prints an ASS script holding only the overlay, at 1920 x 1080")
      ->check(CLI::IsMember({"frame", "time", "both", "ass"}))
      ->capture_default_str();
  AddOverlay(encode_command, encode.overlay);
  encode_command->add_option("-o", encode.output,
                             "write the lines (or the script) to this file instead of standard output (- for it)");
  encode_command->add_flag("--force", encode.force, "with -o, overwrite the file if it is a regular file");
  // Noted by hand, as --prepare is declared outside add_shape.
  NeedingPictures(encode_command->add_flag("--prepare", encode.prepare,
                                           "make an avatar of a picture of any format first (see prepare)"));
  add_shape(encode_command, encode.shape);

  CLI::App* decode_command = app.add_subcommand(
      "decode",
      "Find the avatar lines at the end of a subtitle file (- for standard input), check them (numbering, hex "
      "digits, archive, zlib data, sizes, Adler-32) and the picture they carry (a BMP file of at most 64 MiB; only "
      "the first entry is read), write the picture and say what the lines carry. From an ASS or SSA script, the "
      "picture its overlay draws (written by default as the script's name with .bmp).");
  // required() refuses none and expected(1) refuses a second, so decode has exactly one subtitle
  // argument.
  decode_command->add_option("subtitle", decode.subtitles, "the subtitle file")->required()->expected(1);
  decode_command->add_option("-o", decode.output,
                             "where to write the picture (default: the name stored in the lines, in the current "
                             "folder; a name with control characters or a hidden one is refused)");
  decode_command->add_flag("--force", decode.force, "overwrite the file if it is a regular file (default: refuse)");

  CLI::App* append_command = app.add_subcommand(
      "append",
      "Add the avatar lines to each subtitle file, in its own format (told from its lines), line endings and "
      "encoding; avatar lines already there are replaced, keeping their position, display frames or time, and an "
      "overlay its interval and height, unless options say otherwise. The picture is the argument ending in .bmp, "
      ".ico, .wmf or .emf (with --prepare, any picture format); without one, the built-in avatar. Each file is "
      "replaced "
      "atomically and keeps its permissions; a failure leaves it as it was. Refused: anything but a regular file, "
      "a file you could not write in place, a file named twice. An ASS or SSA script (.ass, .ssa) takes the avatar "
      "as an overlay instead: drawing events of its colours, beside a centred line at the bottom margin (see --from, "
      "--to, --overlay-height); an overlay already there is replaced. What it costs a player is said in lines of "
      "dialogue a frame.");
  // Films and picture arrive in one list, in any order; AppendFilesOf tells them apart by name.
  append_command->add_option("files", append.files, "the subtitle files and the picture")->required();
  AddPlacement(append_command, append.placement);
  AddOverlay(append_command, append.overlay);
  append_command->add_flag("--dry-run", append.dry_run, "print the resulting file instead of writing it");
  // The parser accepts --changes, --remove, --dry-run and --backup in any combination;
  // AppendFilesOf refuses those that do not go together.
  append_command->add_flag("--changes", append.changes,
                           "with - for the file: read an ASS script on standard input and print only what "
                           "appending changes in it, line by line, with the words for its user (for an editor's "
                           "macro)");
  append_command->add_flag("--remove", append.remove, "with --changes: take the overlay out of the script instead");
  append_command->add_flag("--backup", append.backup, "keep the original as SUBTITLE~, with its permissions");
  NeedingPictures(append_command->add_flag("--prepare", append.prepare,
                                           "make an avatar of a picture of any format first (see prepare)"));
  NeedingPictures(append_command->add_option("--picture", append.picture,
                                             "the picture, whatever its name (instead of one among the files)"));
  add_shape(append_command, append.shape);

  CLI::App* prepare_command = app.add_subcommand(
      "prepare",
      std::string("Make an avatar of a picture of any format ") + kPictureFormats +
          ": scaled to --height, its colours reduced to 16 or 256, transparent areas turned into one key colour "
          "found nowhere else, standing in the bottom-left corner where players look for it. Writes an "
          "uncompressed BMP file.");
  prepare_command->add_option("picture", prepare.pictures, "the picture")->required()->expected(1);
  // Required, since prepare has no default name for its output, while decode can fall back on the
  // name stored in the lines.
  prepare_command->add_option("-o", prepare.output, "the avatar's BMP file")->required();
  prepare_command->add_flag("--force", prepare.force, "overwrite the file if it is a regular file (default: refuse)");
  add_shape(prepare_command, prepare.shape);
  AddPlacement(prepare_command, prepare.placement);
}

// Defaulted here, where CLI::App is a complete type, as the unique_ptr needs to delete it.
TCommandLine::~TCommandLine() = default;

// Needs a successful parse: without arguments get_subcommands gives the parsed commands, and
// front() on an empty list is undefined. Any name not compared here counts as prepare, so a new
// command needs a line here, and its name in RunCli's list of known ones.
TCommand TCommandLine::Chosen() const {
  const std::string& name = app_->get_subcommands().front()->get_name();
  if (name == "encode") return TCommand::kEncode;
  if (name == "decode") return TCommand::kDecode;
  if (name == "append") return TCommand::kAppend;
  return TCommand::kPrepare;
}

void TCommandLine::Finish() {
  const CLI::App* append_command = app_->get_subcommand("append");
  // get_option throws for a name that was never declared, so an option of append renamed in the
  // constructor must be renamed below as well.
  const auto given = [&](const char* name) { return append_command->get_option(name)->count() > 0; };
  // The values go in by the order of TKept's members. The interval is one value with two ends:
  // with --from alone, kept.interval is false and HoldValues sets both ends as chosen, the end at
  // its default. Asking for "--trace" covers --exact too, which is the same option.
  append.kept = {!given("--position"), !given("--frames"), !given("--time"), !given("--from") && !given("--to"),
                 !given("--overlay-height"), !given("--fade"), !given("--corner"), !given("--trace")};
  // An overlay height of 0 is the automatic one, as in the window.
  for (TOverlayArgs* overlay : {&encode.overlay, &append.overlay}) {
    // Without a value the height is reported as "auto" in the --changes reply.
    if (overlay->height == 0) overlay->height.reset();
  }
  // Runs over all three commands, whichever was chosen. The flag is worded as a negative, so
  // dither is its opposite: true unless --no-dither was given. A background that was not given
  // leaves shape.background as it was; one that was given has already passed KeyColourProblem.
  for (TShapeArgs* shape : {&encode.shape, &append.shape, &prepare.shape}) {
    shape->shape.dither = !shape->no_dither;
    if (!shape->background.empty()) shape->shape.background = ColourNamed(shape->background);
  }
}

// Says how an option of a command is used, for a caller that has only the names. An unknown
// command, an unknown option, a positional argument and the help option all give kUnknown.
TCommandLine::TOptionUse TCommandLine::UseOf(std::string_view command, std::string_view option) const {
  const std::vector<const CLI::App*> subs =
      std::as_const(*app_).get_subcommands([&](const CLI::App* sub) { return sub->get_name() == command; });
  if (subs.empty()) return TOptionUse::kUnknown;
  const CLI::App* sub = subs.front();
  const CLI::Option* found = sub->get_option_no_throw(std::string(option));
  if (found == nullptr || found == sub->get_help_ptr() || found->get_positional()) return TOptionUse::kUnknown;
  // Asked before the flag or value question, so --prepare, a flag, and --height, which takes a
  // value, both give kNeedsPictures.
  for (const CLI::Option* needing_pictures : need_pictures_) {
    if (needing_pictures == found) return TOptionUse::kNeedsPictures;
  }
  return found->get_type_size_max() == 0 ? TOptionUse::kFlag : TOptionUse::kValue;
}

// Gives a (command, option) pair for each named option, in one spelling only: append's --trace is
// listed, its --exact is not.
std::vector<std::pair<std::string, std::string>> TCommandLine::Options() const {
  std::vector<std::pair<std::string, std::string>> all;
  for (const CLI::App* sub : std::as_const(*app_).get_subcommands([](const CLI::App*) { return true; })) {
    for (const CLI::Option* option : sub->get_options()) {
      // Leaves out the same two kinds that UseOf calls unknown, so the pairs listed here can be
      // passed to it; a change to one test belongs in the other.
      if (option->get_positional() || option == sub->get_help_ptr()) continue;
      all.emplace_back(sub->get_name(), NameOf(option));
    }
  }
  return all;
}
