// What a file is taken for by its name: the one rule every front end follows.
#pragma once

#include <string_view>

// A film: a subtitle file that takes the avatar (.txt, .sub, .ass, .ssa).
bool IsSubtitleFileName(std::string_view name);

// An ASS or SSA script (.ass, .ssa), which takes the avatar as an overlay.
bool IsAssFileName(std::string_view name);

// A picture the window loads as it is (.bmp, .ico, .wmf, .emf); any other
// picture is first made an avatar of.
bool IsAvatarPictureName(std::string_view name);

// Whether a film to read is a script: by its name, or whatever its name by
// its first line.
bool IsAssFilm(std::string_view name, std::string_view bytes);
