// The core's messages in the languages the window speaks, for replies that
// a program shows its user as they are (an editor's macro, see Changes.h):
// the translators' words, built in from the window's translations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Text.h"

struct TCoreWord {
  const char* pattern;
  const char* words;
};

// The language to speak: the environment's, chosen as the window chooses.
std::string_view LanguageOfProcess();

// text in language (one of kLanguageCodes); a pattern without a
// translation, and every pattern in English, as written.
std::string InLanguage(const TText& text, std::string_view language);
