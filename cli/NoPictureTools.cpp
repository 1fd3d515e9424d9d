// The picture part for the build of tressling-cli that loads no Qt. That
// build hands every command that needs pictures to the full one (see
// Launch.h), so none of these is reached; they refuse rather than guess.
#include "cli/PictureTools.h"

#include "platform/Exception.h"
#include "prepare/SourcePicture.h"

// Help is the full build's to give (see Launch.h): never shown.
const char kPictureFormats[] = "the full build reads";

bool IsPreparablePictureName(const std::string&) { return false; }

TPrepared PrepareFromFile(const std::string&, const TPrepareRequest&, std::ostream&, std::ostream&) {
  throw Exception("this build of tressling-cli reads no pictures of other formats");
}
