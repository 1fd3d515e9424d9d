/*
 * Compares ColourNamed with QColor over one list of texts: the names QColor knows, hand-picked
 * spellings and generated hexadecimal forms. For each text both must agree on whether it is a
 * colour and, if it is, on its opaque value.
 */
#include <QColor>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ColourNames.h"

// A key colour means on every system what the desktop's colour type makes
// of it: every name it knows, every hexadecimal form, and what it refuses.
TEST(ColourNames, AsTheDesktopReadsThem) {
  std::vector<std::string> texts;
  for (const QString& name : QColor::colorNames()) {
    texts.push_back(name.toStdString());
    texts.push_back(name.toUpper().toStdString());
  }
  texts.insert(texts.end(), {"Dark Olive Green", "light\tblue", "#abc", "#ABCDEF", "#80123456", "#fff0000ff",
                             "#123456789", "#0123456789ab", "#ffffFFFFffff", "#7f7F7f7f7f7f", "#", "#12", "#12345",
                             "#1234567", "#1234567890", "#12345g", "#xyz", "zielony", "", " ", "red ", "rgb(1,2,3)",
                             "darkolivegreens", "aliceblu"});
  // The values of v spread over 12 bits: v = 37 gives "#025fda012" with nine digits and
  // "#02570000fdaf" with twelve.
  for (int v = 0; v < 4096; v += 37) {
    char text[16];
    std::snprintf(text, sizeof text, "#%03x%03x%03x", v, 4095 - v, v / 2);
    texts.push_back(text);
    std::snprintf(text, sizeof text, "#%04x0000%04x", v * 16 + 7, 65535 - v * 16);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const QColor colour(QString::fromStdString(text));
    const std::optional<TColor32> ours = ColourNamed(text);
    ASSERT_EQ(ours.has_value(), colour.isValid());
    if (ours) {
      // Alpha is not kept: "#80123456" must come back opaque, with FF in the top byte.
      EXPECT_EQ(*ours, colour.rgb() | 0xFF000000u);
    }
  }
}
