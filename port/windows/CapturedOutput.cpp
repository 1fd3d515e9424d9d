#include "port/CapturedOutput.h"

namespace port {

// The picture readers of Windows print nothing: there is nothing to hold back.
TCapturedStandardError::TCapturedStandardError() noexcept = default;

TCapturedStandardError::~TCapturedStandardError() = default;

void TCapturedStandardError::Restore() noexcept {}

std::string TCapturedStandardError::Finish() { return {}; }

}  // namespace port
