// A film decoded as it is read, a piece at a time, for the fuzzer, which
// holds it to the decode of the whole film, and for the tests.
#pragma once

#include <cstddef>
#include <string_view>

#include "avatar/SubtitleDecode.h"

// Gives film to a TAvatarLinesReader in pieces of piece bytes, what it does
// not take coming again with the next, and finishes it; raises as it does.
TDecodedAvatar DecodeInPieces(std::string_view film, size_t piece);
