// tressling-cli prepare (see Commands.h).
#include "cli/Commands.h"

#include <ostream>
#include <sstream>

#include "cli/Printable.h"
#include "cli/Report.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"

// Works on the first picture, so pictures must not be empty and output must be set. The report
// waits in lines until WritePicture returns: an exception before that leaves out without a word
// about a picture that was not written.
int Prepare(const TPrepareArgs& args, std::ostream& out, std::ostream& err) {
  const std::string& file = args.pictures.front();
  std::ostringstream lines;
  const TPrepared prepared = PrepareFromFile(file, RequestOf(args.shape, args.placement), lines, err);
  TMemoryStream bmp;
  prepared.bitmap.SaveToStream(bmp);
  const TLineMeasure measure = MeasureLines(prepared.bitmap, LineTextOf(args.placement));
  WritePicture(*args.output,
               std::string_view(reinterpret_cast<const char*>(bmp.Memory()), static_cast<size_t>(bmp.GetSize())),
               args.force);
  out << lines.str();
  ReportPrepared(prepared, out);
  out << "archive: " << measure.archive_bytes << " bytes\n";
  out << "longest line: " << measure.Longest() << " characters\n";
  out << "written: " << PrintablePath(ExpandFileName(*args.output)) << "\n";
  // Flushed first, so that on a terminal shared by both streams the warnings come after the
  // report.
  out.flush();
  WarnOfLongLines(TSubtitleFormat::kFrameBased, measure.frame, err);
  WarnOfLongLines(TSubtitleFormat::kTimeBased, measure.time, err);
  return 0;
}
