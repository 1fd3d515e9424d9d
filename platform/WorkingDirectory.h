// A private directory for the program's temporary files: made once per run
// under the system's temporary folder ($TMPDIR, else /tmp) with owner-only
// rights, and removed with everything in it when the program ends, or is
// ended by a signal once InstallSignalCleanup has run.
#pragma once

#include <memory>
#include <string>

#include "platform/SignalCleanup.h"

class TWorkingDirectory {
 public:
  // The run's directory, made on first use. Raises EFCreateError when the
  // system refuses to make it.
  static const TWorkingDirectory& ForThisRun();

  // Makes a fresh directory under parent; removed again by the destructor.
  explicit TWorkingDirectory(const std::string& parent);
  ~TWorkingDirectory();
  TWorkingDirectory(const TWorkingDirectory&) = delete;
  TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::unique_ptr<TRemoveOnSignal> cleanup_;
};

// Deletes a file; whether it worked is of no interest to the caller.
void DeleteFileIgnoringResult(const std::string& file_name) noexcept;
