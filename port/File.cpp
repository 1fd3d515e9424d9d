/*
 * Words the refusal of a file by its kind; kRegular shares the kOther wording, and without a
 * default a compiler can warn of an unhandled kind.
 */
#include "port/File.h"

namespace port {

TText NotRegularFileText(TFileKind kind) {
  switch (kind) {
    case TFileKind::kFolder: return Said("Not a regular file (a folder)");
    case TFileKind::kFifo: return Said("Not a regular file (a FIFO)");
    case TFileKind::kDevice: return Said("Not a regular file (a device)");
    case TFileKind::kSocket: return Said("Not a regular file (a socket)");
    case TFileKind::kRegular:
    case TFileKind::kOther: break;
  }
  return Said("Not a regular file (of another kind)");
}

}  // namespace port
