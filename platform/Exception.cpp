#include "platform/Exception.h"

#include <sys/stat.h>

#include <cstring>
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

std::string NotRegularFileText(unsigned mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "of another kind";
  return std::string("Not a regular file (") + kind + ")";
}

std::string SystemErrorText(int error_number) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may or may not be the buffer.
  return strerror_r(error_number, buffer, sizeof buffer);
}
