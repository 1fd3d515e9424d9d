#include <gtest/gtest.h>

#include <map>
#include <string>

#include "text/Text.h"

namespace {

// A stand-in for a front end's translations.
TText::TTranslate Table(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const char* pattern) {
    const auto found = table.find(pattern);
    return found == table.end() ? std::string() : found->second;
  };
}

}  // namespace

TEST(Text, ValuesTakeTheirPlacesInEnglishAndInTranslation) {
  const TText text = Said("%1: %2", "/films/a b.txt", Said("line %1: %2", 7, Said("an odd number of hexadecimal digits")));
  EXPECT_EQ(text.English(), "/films/a b.txt: line 7: an odd number of hexadecimal digits");
  const auto polish = Table({{"line %1: %2", "linia %1: %2"},
                             {"an odd number of hexadecimal digits", "nieparzysta liczba cyfr szesnastkowych"}});
  EXPECT_EQ(text.In(polish), "/films/a b.txt: linia 7: nieparzysta liczba cyfr szesnastkowych")
      << "an untranslated pattern is taken as written";

  const struct {
    TText text;
    std::string english;
  } rows[] = {
      // A value is put in once, never read for places of its own.
      {Said("Cannot open file \"%1\". %2", "100%2 %1.txt", "No such file"), "Cannot open file \"100%2 %1.txt\". No such file"},
      // Places in any order, one used twice, a place without a value left out,
      // and a per cent sign that is not a place kept.
      {Said("%2 x %1 of %2%%3", 3, 4), "4 x 3 of 4%"},
      {Said("at 50% (%1)", uint64_t{18446744073709551615u}), "at 50% (18446744073709551615)"},
      {TText("plain %1 value"), "plain %1 value"},
      {TText(), ""},
  };
  for (const auto& row : rows) EXPECT_EQ(row.text.English(), row.english);
  EXPECT_TRUE(TText().Empty());
  EXPECT_FALSE(Said("").Empty());
}

// A translation moves the places as its language needs.
TEST(Text, ATranslationMayReorderThePlaces) {
  const TText text = Said("%1 x %2 pixels", 640, 480);
  EXPECT_EQ(text.In(Table({{"%1 x %2 pixels", "%2 rows of %1"}})), "480 rows of 640");
}
