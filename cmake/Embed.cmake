# tressling_embed(OUTPUT SYMBOL INPUT): writes a C++ source that defines
# `extern const unsigned char SYMBOL[]` and `SYMBOL_size` with INPUT's bytes.
# Reconfigures when INPUT changes.
function(tressling_embed output symbol input)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from ${input} at configure time.
#include <cstddef>
extern const unsigned char ${symbol}[] = {
  ${bytes}
};
extern const std::size_t ${symbol}_size = ${size};
" @ONLY)
endfunction()
