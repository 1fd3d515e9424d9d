// The kind of file a stat mode stands for, and the facts a stat gives. For
// the POSIX side of the port alone.
#pragma once

#include <sys/stat.h>

#include "port/File.h"
#include "port/Files.h"

namespace port {

inline TFileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileKind::kRegular;
  if (S_ISDIR(mode)) return TFileKind::kFolder;
  if (S_ISFIFO(mode)) return TFileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TFileKind::kDevice;
  if (S_ISSOCK(mode)) return TFileKind::kSocket;
  return TFileKind::kOther;
}

inline TFileFacts FactsOfStatus(const struct stat& status) {
  return TFileFacts{status.st_dev,
                    status.st_ino,
                    status.st_nlink,
                    status.st_mode & 07777u,
                    static_cast<uint64_t>(status.st_size),
                    int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec,
                    false};
}

}  // namespace port
