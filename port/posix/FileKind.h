// The kind of file a stat mode stands for. For the POSIX side of the port alone.
#pragma once

#include <sys/stat.h>

#include "port/File.h"

namespace port {

inline TFileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileKind::kRegular;
  if (S_ISDIR(mode)) return TFileKind::kFolder;
  if (S_ISFIFO(mode)) return TFileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TFileKind::kDevice;
  if (S_ISSOCK(mode)) return TFileKind::kSocket;
  return TFileKind::kOther;
}

}  // namespace port
