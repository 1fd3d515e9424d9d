// Reading back the avatar a subtitle file carries: its avatar lines, the
// archive they spell and the BMP picture of its first entry. Subtitle files
// come from anywhere, so only the first entry is inflated, and no further
// than its BMP header says it needs (never beyond kMaxDecodedPicture).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/ArchiveReader.h"
#include "avatar/SubtitleFile.h"
#include "platform/Bitmap.h"
#include "text/Text.h"

// The largest picture inflated: far above any avatar (a few KB, since
// players cut long lines), and above a 4000 x 3000 photo that encode packs.
inline constexpr uint64_t kMaxDecodedPicture = uint64_t{64} << 20;

struct TDecodedAvatar {
  TAvatarLines lines;  // without the archive's bytes, which contents holds
  TArchiveContents contents;
  TBitmap picture;     // the first entry's BMP file, read
};

// Decodes the avatar in a subtitle file's bytes. Every failure raises
// Exception with a message that begins with name (the file as the user
// knows it): "NAME: <what the lines lack>", or "NAME: lines A-B: <what is
// wrong with the archive or its picture>".
TDecodedAvatar DecodeAvatar(std::string_view subtitle, const TText& name);
