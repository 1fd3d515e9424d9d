// The languages Tressling speaks, by their ISO 639-1 codes, for every front
// end's choice of one: the first a user's list of languages names, else the
// designed one, Polish, listed first.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

inline constexpr std::array<std::string_view, 2> kLanguageCodes = {"pl", "en"};

// The language to speak to a user whose languages are tags, by preference
// ("en-GB", "en_GB.UTF-8", "pl", "de@euro"): the first whose language, its
// part before any of "-_.@" compared without case, is one of
// kLanguageCodes; else the first of those. The window reads the tags from
// its environment, the page from the browser (its copy of this rule is
// tested against this one).
std::string_view ChosenLanguage(std::span<const std::string_view> tags);

// The language for a user whose environment says: the first of LANGUAGE
// (languages by preference, ':' between), LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, its tags chosen among as ChosenLanguage does;
// else the first of kLanguageCodes. environment gives a variable's value,
// or nullptr where it is not set.
std::string_view LanguageOfEnvironment(const std::function<const char*(const char*)>& environment);
