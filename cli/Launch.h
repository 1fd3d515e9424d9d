// tressling-cli in two builds: this one, which loads no Qt and runs encode,
// decode and append on the window's own picture formats, and a full one
// with Qt's image readers and the colour quantiser, installed as
// ../libexec/tressling/tressling-cli beside it. A command line that may need
// the full one (prepare, --prepare and the avatar's options, a picture or
// file name of another format, help, anything unusual) is handed to it
// whole, so that both answer every command line the same.
#pragma once

class TCommandLine;

// Whether the command line may need the full build, by what the parser
// knows of each option.
bool NeedsPictureSupport(const TCommandLine& parser, int argc, const char* const* argv);

// Runs the full build with the same arguments in place of this process.
// Returns only when it cannot be run, having said why on standard error:
// the exit status to end with.
int RunWithPictureSupport(char** argv);
