// A private directory for the program's temporary files: made once per run
// under the system's temporary folder with owner-only rights, and removed
// with everything in it when the program ends, or is ended by a signal once
// port::InstallSignalCleanup has run.
//
// A run that is killed outright (SIGKILL, a crash, a power loss) cannot
// remove its directory; the next run removes the directories of runs that
// are gone (see port::TLockedFolder).
#pragma once

#include <memory>
#include <string>

#include "port/LockedFolder.h"

class TWorkingDirectory {
 public:
  // The run's directory, made on first use, after removing the directories
  // that runs now gone left behind. Raises EFCreateError when the system
  // refuses to make it.
  static const TWorkingDirectory& ForThisRun();

  // Makes a fresh, locked directory under parent; removed again by the
  // destructor. Raises EFCreateError.
  explicit TWorkingDirectory(const std::string& parent);

  const std::string& Path() const { return folder_->Path(); }
  std::string File(const std::string& name) const { return Path() + "/" + name; }

 private:
  std::unique_ptr<port::TLockedFolder> folder_;
};
