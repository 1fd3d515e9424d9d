/*
 * Finds a message's Polish words by its pattern in kCoreWords_pl, and gives the English for any
 * other language.
 */
#include "cli/Words.h"

#include <cstdlib>
#include <cstring>

#include "text/Languages.h"

extern const TCoreWord kCoreWords_pl[];
extern const size_t kCoreWordCount_pl;

std::string_view LanguageOfProcess() {
  return LanguageOfEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

std::string InLanguage(const TText& text, std::string_view language) {
  if (language != "pl") return text.English();
  return text.In([](const char* pattern) -> std::string {
    for (size_t i = 0; i < kCoreWordCount_pl; ++i) {
      // Compares the text, since equal literals need not share an address.
      if (std::strcmp(kCoreWords_pl[i].pattern, pattern) == 0) return kCoreWords_pl[i].words;
    }
    return {};
  });
}
