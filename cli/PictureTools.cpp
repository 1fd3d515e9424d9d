/*
 * Turns a picture file into an avatar for the commands that accept other formats. The file is read
 * into plain pixels first, then shaped either at the requested height or by a search for a height
 * whose lines fit.
 */
#include "cli/PictureTools.h"

#include <ostream>
#include <sstream>

#include "cli/Printable.h"
#include "prepare/Fit.h"
#include "prepare/Prepare.h"
#include "prepare/SourcePicture.h"

bool IsPreparablePictureName(const std::string& path) { return IsReadablePictureName(path); }

namespace {

// Reads the picture for prepare, encode --prepare and append --prepare; what
// the readers' libraries print is shown only with --verbose.
TRgbaPicture ReadPictureFor(const std::string& file, const TPrepareRequest& request, std::ostream& err) {
  std::string library_messages;
  // Called on success and on failure alike, so that the library's own words come out before the
  // exception that they may explain travels on.
  auto show = [&] {
    if (!request.verbose || library_messages.empty()) return;
    std::istringstream lines(library_messages);
    for (std::string line; std::getline(lines, line);) err << "tressling-cli: picture reader: " << Printable(line) << "\n";
  };
  try {
    TRgbaPicture source = ReadSourcePicture(file, library_messages);
    show();
    return source;
  } catch (...) {
    show();
    throw;
  }
}

}  // namespace

TPrepared PrepareFromFile(const std::string& file, const TPrepareRequest& request, std::ostream& report,
                          std::ostream& err) {
  const TRgbaPicture source = ReadPictureFor(file, request, err);
  // Without a fit the height in the shape is used as given; with one it becomes the upper limit of
  // the search, and the height found is reported.
  if (!request.fit) return PrepareAvatar(source, request.shape);
  TFitted fitted = PrepareToFit(source, request.shape, static_cast<size_t>(*request.fit), request.text, file);
  report << "height chosen: " << fitted.height << " (the largest up to " << request.shape.height
         << " whose lines are at most " << *request.fit << " characters)\n";
  return std::move(fitted.prepared);
}
