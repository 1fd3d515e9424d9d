// Colours by their names, as a user gives a key colour: "#RGB", "#RRGGBB",
// "#AARRGGBB", "#RRRGGGBBB", "#RRRRGGGGBBBB" or one of the SVG colour names
// ("darkolivegreen", case and spaces aside), the forms and the values the
// desktop's colour dialogs take. The same on every system.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Bitmap.h"

// The opaque colour text names (alpha 0xFF, whatever the text says of it);
// nothing for any other text.
std::optional<TColor32> ColourNamed(std::string_view text);
