#include "platform/Exception.h"

#include <new>

#include "platform/Paths.h"

EFOpenError::EFOpenError(const std::string& path, TText reason)
    : EStreamError(Said("Cannot open file \"%1\". %2", ExpandFileName(path), std::move(reason))) {}

EFCreateError::EFCreateError(const std::string& path, TText reason)
    : EStreamError(Said("Cannot create file \"%1\". %2", ExpandFileName(path), std::move(reason))) {}

EFWriteError::EFWriteError(const std::string& path, TText reason)
    : EWriteError(Said("Cannot write file \"%1\". %2", ExpandFileName(path), std::move(reason))) {}

ECancelled::ECancelled(const std::string& path) : Exception(Said("%1: cancelled; it is left as it was", path)) {}

EFileChanged::EFileChanged(const std::string& path) : Exception(Said("%1 changed since it was read", path)) {}

TText CurrentExceptionText() noexcept {
  try {
    try {
      // Rethrowing lets the clauses below sort the exception by type; with none being handled it
      // would call std::terminate.
      throw;
    } catch (const Exception& e) {
      return e.Text();
    } catch (const std::bad_alloc&) {
      return EOutOfMemory().Text();
    } catch (const std::exception& e) {
      return TText(e.what());
    } catch (...) {
      return Said("Unknown error");
    }
  } catch (...) {
    // Copying the words needed memory there was none of.
    return Said("Out of memory");
  }
}

std::string CurrentExceptionMessage() noexcept {
  try {
    // A throw while making the string must be caught here, or noexcept would end the program.
    return CurrentExceptionText().English();
  } catch (...) {
    return "Out of memory";
  }
}

void ThrowIfFailed(const port::TStatus& status, const std::string& path) {
  switch (status.Step()) {
    case port::TStatus::TStep::kNone: return;
    case port::TStatus::TStep::kOpen: throw EFOpenError(path, status.Reason());
    case port::TStatus::TStep::kCreate: throw EFCreateError(path, status.Reason());
    case port::TStatus::TStep::kWrite: throw EFWriteError(path, status.Reason());
    case port::TStatus::TStep::kRead: throw EReadError();
    case port::TStatus::TStep::kCancelled: throw ECancelled(path);
    case port::TStatus::TStep::kChanged: throw EFileChanged(path);
  }
}
