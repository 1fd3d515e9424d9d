// A private folder for a run's temporary files: made with owner-only
// rights and locked for as long as its owner lives, so that a later run
// can tell the folders of runs that are gone (killed outright, crashed,
// cut off by a power loss) from those still at work, and remove them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "port/File.h"
#include "port/SignalCleanup.h"
#include "port/Status.h"

namespace port {

class TLockedFolder {
 public:
  // Makes a fresh folder under parent, named as this program names its
  // folders, locked, and registered for removal on the cleanup signals.
  // Fails with kCreate.
  static TStatus Make(const std::string& parent, std::unique_ptr<TLockedFolder>* folder);
  // Removes the folder with everything in it.
  ~TLockedFolder();
  TLockedFolder(const TLockedFolder&) = delete;
  TLockedFolder& operator=(const TLockedFolder&) = delete;

  const std::string& Path() const { return path_; }

  // Removes, under parent, the folders of runs that are gone: those named as
  // this program names them, owned by the same user, and whose lock nobody
  // holds. Returns how many; anything else is left alone.
  static int RemoveAbandoned(const std::string& parent);

  // The system's folder for temporary files ($TMPDIR, else /tmp).
  static std::string SystemTemporaryFolder();

 private:
  TLockedFolder(std::string path, TFile lock) : path_(std::move(path)), lock_(std::move(lock)), cleanup_(path_) {}

  std::string path_;
  TFile lock_;  // the open folder, locked while this run has it
  TRemoveOnSignal cleanup_;
};

}  // namespace port
