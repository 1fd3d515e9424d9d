// What a call to the system came to: success, or the step that failed with
// the system's reason in words. The layers above turn a failure into their
// own exception, naming the file; nothing in port/ raises one.
#pragma once

#include <string>
#include <utility>

#include "text/Text.h"

namespace port {

class TStatus {
 public:
  enum class TStep {
    kNone,    // success
    kOpen,    // a file could not be opened, or is not one to read
    kCreate,  // a file or folder could not be made
    kWrite,   // written data could not be stored, or a file not replaced
    kRead,    // reading failed
    kCancelled,  // the caller stopped the work; nothing it was doing was kept
    kChanged,    // the file is no longer what the caller read; nothing was written to it
  };

  TStatus() = default;
  static TStatus Failed(TStep step, TText reason) { return TStatus(step, std::move(reason)); }

  bool Ok() const { return step_ == TStep::kNone; }
  TStep Step() const { return step_; }
  // What went wrong: the system's words ("No such file or directory"), or
  // ours where the system saw nothing wrong ("Not a regular file (a FIFO)").
  const TText& Reason() const { return reason_; }

 private:
  TStatus(TStep step, TText reason) : step_(step), reason_(std::move(reason)) {}

  TStep step_ = TStep::kNone;
  TText reason_;
};

}  // namespace port
