// tressling-cli append --changes (see Changes.h).
#include "cli/Changes.h"

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "avatar/Position.h"
#include "avatar/SubtitleAppend.h"
#include "cli/Commands.h"
#include "cli/Words.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "workflow/Session.h"
#include "workflow/Values.h"

namespace {

// Words on one line of the reply.
std::string OneLine(std::string_view words) {
  // Doubling the backslash is what lets the reader undo this: a backslash followed by the letter n
  // comes out as two backslashes and n, while a line break comes out as one backslash and n.
  // Carriage returns are dropped, so "\r\n" gives a single break.
  std::string line;
  line.reserve(words.size());
  for (const char c : words) {
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c != '\r') {
      line += c;
    }
  }
  return line;
}

// Writes the reply line by line. Constructing one already prints the greeting, so nothing that may
// still end in a usage error belongs after it. Say escapes its words; Line prints the rest as it
// is, and its callers escape words themselves. It holds a reference and a view, which must outlive
// it.
class TReply {
 public:
  TReply(std::ostream& out, std::string_view language) : out_(out), language_(language) {
    out_ << "tressling-changes 1\nlanguage " << language_ << "\n";
  }
  void Say(std::string_view kind, const TText& words) { out_ << kind << ' ' << OneLine(InLanguage(words, language_)) << "\n"; }
  void Line(std::string_view kind, std::string_view rest) { out_ << kind << ' ' << rest << "\n"; }
  std::string_view Language() const { return language_; }
  // Closes the reply as well, so the caller must return this status at once and write nothing
  // more.
  int Problem(const TText& words) {
    Say("problem", words);
    return End(1);
  }
  int End(int status) {
    out_ << "end\n";
    out_.flush();
    return status;
  }

 private:
  std::ostream& out_;
  std::string_view language_;
};

// The lines taken out and put in, and the end of a reply that has them.
int Changes(TReply& reply, const TSubtitleAppend& append) {
  // An added line goes out unescaped, so the backslashes of ASS tags arrive as they stand; a line
  // break inside it would split the reply line.
  const TLineChanges changes = LineChangesOf(append);
  for (const size_t line : changes.dropped) reply.Line("drop", std::to_string(line));
  for (const TLineChanges::TAdded& added : changes.added) reply.Line("add", std::to_string(added.after) + " " + added.line);
  return reply.End(0);
}

}  // namespace

int AppendChanges(const TAppendArgs& args, std::ostream& out) {
  const TAppendFiles files = AppendFilesOf(args);
  // The script first, whole: the macro writes it all before it reads a word.
  std::string script;
  TReply reply(out, LanguageOfProcess());
  // The choices and the limit come before the script is read, so a reply that ends in a problem
  // has them too.
  for (const TPositionFacts& facts : kPositions) reply.Line("position", std::string(facts.option) + " " + facts.entry);
  for (const TCornerFacts& facts : kCorners) {
    reply.Line("corner", std::string(facts.option) + " " + OneLine(InLanguage(CornerEntry(facts.corner), reply.Language())));
  }
  for (const TOverlayShapes shapes : {TOverlayShapes::kExact, TOverlayShapes::kTraced}) {
    reply.Line("shapes", std::string(ShapesOption(shapes)) + " " + OneLine(InLanguage(ShapesWords(shapes), reply.Language())));
  }
  reply.Line("limit", "height " + std::to_string(kMaxOverlayHeight));
  try {
    script = ReadInputFile("-", TInputKinds::kFilesAndPipes);
  } catch (...) {
    // A failure becomes part of the reply, in its language and closed by "end"; left to RunCli, it
    // would go to err and the reply would be cut short.
    return reply.Problem(CurrentExceptionText());
  }
  // Taking the overlay out needs neither picture nor session, and its reply has no value lines.
  if (args.remove) {
    try {
      const TSubtitleAppend removed = RemoveOverlayFrom(std::move(script));
      reply.Line("replaces", std::to_string(removed.replaced_lines));
      return Changes(reply, removed);
    } catch (...) {
      return reply.Problem(CurrentExceptionText());
    }
  }
  TSession session;
  try {
    std::ostringstream report;  // prepare's report is for a terminal, not an editor
    session.HoldPicture(PictureFor(files.picture, args.prepare, args.shape, args.placement, report));
  } catch (...) {
    return reply.Problem(CurrentExceptionText());
  }
  HoldValues(args, session);
  const TAppendPlan plan = session.PlanScript("-", std::move(script));
  if (!plan.append) return reply.Problem(plan.problem);

  // The values come from the plan and not from args, since a value the script keeps may differ
  // from the option's default. A plan with append must have its overlay set as well.
  const TOverlayOptions& overlay = *plan.overlay;
  reply.Line("value", std::string("position ") + FactsOf(overlay.position).option);
  reply.Line("value", "from " + AssTime(overlay.from));
  reply.Line("value", "to " + AssTime(overlay.to));
  reply.Line("value", "height " + (overlay.height ? std::to_string(*overlay.height) : std::string("auto")));
  reply.Line("value", "fade " + std::to_string(overlay.fade_in) + "," + std::to_string(overlay.fade_out));
  reply.Line("value", std::string("corner ") + FactsOf(overlay.corner).option);
  reply.Line("value", std::string("shapes ") + ShapesOption(overlay.shapes));
  reply.Line("replaces", std::to_string(plan.append->replaced_lines));
  for (const TText& keeps : plan.keeps) reply.Say("keeps", keeps);
  for (const TText& warning : plan.warnings) reply.Say("warning", warning);
  if (!plan.append->overlay_cost.Empty()) reply.Say("cost", plan.append->overlay_cost);
  return Changes(reply, *plan.append);
}
