#include "platform/Exception.h"

#include <new>

#include "platform/Paths.h"

EFOpenError::EFOpenError(const std::string& path, const std::string& reason)
    : EStreamError("Cannot open file \"" + ExpandFileName(path) + "\". " + reason) {}

EFCreateError::EFCreateError(const std::string& path, const std::string& reason)
    : EStreamError("Cannot create file \"" + ExpandFileName(path) + "\". " + reason) {}

EFWriteError::EFWriteError(const std::string& path, const std::string& reason)
    : EWriteError("Cannot write file \"" + ExpandFileName(path) + "\". " + reason) {}

std::string CurrentExceptionMessage() noexcept {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return EOutOfMemory().Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

void ThrowIfFailed(const port::TStatus& status, const std::string& path) {
  switch (status.Step()) {
    case port::TStatus::TStep::kNone: return;
    case port::TStatus::TStep::kOpen: throw EFOpenError(path, status.Reason());
    case port::TStatus::TStep::kCreate: throw EFCreateError(path, status.Reason());
    case port::TStatus::TStep::kWrite: throw EFWriteError(path, status.Reason());
    case port::TStatus::TStep::kRead: throw EReadError();
  }
}
