// What a file is taken for by its name: the one rule every front end follows.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The extensions of films, those that take lines first, then the scripts';
// in lower case, a name's own compared without case. The window's and the
// page's file choosers offer these.
inline constexpr std::string_view kFilmExtensions[] = {"txt", "sub", "ass", "ssa"};
inline constexpr std::span<const std::string_view> kScriptExtensions = std::span(kFilmExtensions).subspan<2>();

// A film: a subtitle file that takes the avatar (kFilmExtensions).
bool IsSubtitleFileName(std::string_view name);

// An ASS or SSA script (kScriptExtensions), which takes the avatar as an overlay.
bool IsAssFileName(std::string_view name);

// A picture the window loads as it is (.bmp, .ico, .wmf, .emf); any other
// picture is first made an avatar of.
bool IsAvatarPictureName(std::string_view name);

// What a front end does with a file the user chose or dropped, by its name:
// a film gives its avatar (or is appended to); a picture of the avatar
// maker's (readable says, for the build's readers) is prepared; anything
// else is loaded as it is, which a name of no picture format is refused by.
enum class TNameKind { kFilm, kPictureToPrepare, kPictureAsItIs };
TNameKind KindOfName(const std::string& name, const std::function<bool(const std::string&)>& readable);

// Whether a film to read is a script: by its name, or whatever its name by
// its first line.
bool IsAssFilm(std::string_view name, std::string_view bytes);
