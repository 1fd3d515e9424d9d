/*
 * Parses a BMP linked into the program, afresh on every call.
 */
#include "platform/BuiltinAvatar.h"

#include <cstddef>

extern const unsigned char kBuiltinAvatarBmp[];
extern const std::size_t kBuiltinAvatarBmp_size;

TBitmap BuiltinAvatar() { return ReadBmp(kBuiltinAvatarBmp, kBuiltinAvatarBmp_size); }
