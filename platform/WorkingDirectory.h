// A private directory for the program's temporary files: made once per run
// under the system's temporary folder ($TMPDIR, else /tmp) with owner-only
// rights, and removed with everything in it when the program ends, or is
// ended by a signal once InstallSignalCleanup has run.
//
// A run that is killed outright (SIGKILL, a crash, a power loss) cannot
// remove its directory, so each directory is locked for as long as its run
// lives, and the next run removes the directories of runs that are gone:
// those named as this program names them, owned by the same user, and whose
// lock nobody holds.
#pragma once

#include <memory>
#include <string>

#include "platform/SignalCleanup.h"

class TWorkingDirectory {
 public:
  // The run's directory, made on first use, after removing the directories
  // that runs now gone left behind. Raises EFCreateError when the system
  // refuses to make it.
  static const TWorkingDirectory& ForThisRun();

  // Makes a fresh, locked directory under parent; removed again by the
  // destructor.
  explicit TWorkingDirectory(const std::string& parent);
  ~TWorkingDirectory();
  TWorkingDirectory(const TWorkingDirectory&) = delete;
  TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Removes, under parent, the directories of runs that are gone; returns
  // how many. Anything else, and any directory in use, is left alone.
  static int RemoveAbandoned(const std::string& parent);

 private:
  std::string path_;
  int lock_ = -1;  // the open directory, locked while this run has it
  std::unique_ptr<TRemoveOnSignal> cleanup_;
};

// Deletes a file; whether it worked is of no interest to the caller.
void DeleteFileIgnoringResult(const std::string& file_name) noexcept;
