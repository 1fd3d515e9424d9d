// Makes avatars of pictures of fuzzed sizes and colours with fuzzed
// options (see PrepareInput.h), and checks what every avatar must keep.
// A crash, or an avatar that breaks its promises, is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/PrepareInput.h"
#include "platform/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<TPrepareInput> input = PrepareInputOf(data, size);
  if (!input) return 0;
  try {
    if (AvatarFault(*input, PrepareAvatar(input->picture, input->options))) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
