// A folder of a benchmark's own under /tmp, removed with what it holds when
// the benchmark ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& name) {
    std::string pattern = "/tmp/tressling-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
