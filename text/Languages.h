// The languages Tressling speaks, by their ISO 639-1 codes, for every front
// end's choice of one: the first a user's list of languages names, else the
// designed one, Polish, listed first.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 2> kLanguageCodes = {"pl", "en"};
