/*
 * Makes the run's one temporary folder on first use, after sweeping abandoned ones from the same
 * parent, and turns a failed Make into an exception.
 */
#include "platform/WorkingDirectory.h"

#include "platform/Exception.h"

const TWorkingDirectory& TWorkingDirectory::ForThisRun() {
  static const TWorkingDirectory directory([] {
    const std::string parent = port::TLockedFolder::SystemTemporaryFolder();
    port::TLockedFolder::RemoveAbandoned(parent);
    return parent;
  }());
  return directory;
}

TWorkingDirectory::TWorkingDirectory(const std::string& parent) {
  ThrowIfFailed(port::TLockedFolder::Make(parent, &folder_), parent + "/tressling-work-XXXXXX");
}
