# The libraries of others, as targets of one name on every system:
#   tressling::imagequant  the colour quantiser
#   tressling::stb         stb's header-only scaler
#   CLI11::CLI11           the command-line parser (headers only)
#   ZLIB::ZLIB             zlib
#   tressling::png, tressling::jpeg, tressling::gif, tressling::webp
#                          the picture decoders (libpng, libjpeg-turbo,
#                          giflib, libwebp with its demuxer)
# On Linux they are Debian's packages. A cross build compiles the quantiser
# from its Debian source package (scripts/fetch-sources, run by
# scripts/build-windows and scripts/build-web), and for the browser zlib
# too, and takes the header-only ones from a private copy of Debian's
# headers, so that no other host header reaches it.
if(NOT EMSCRIPTEN)
  find_package(ZLIB REQUIRED)
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  add_library(tressling::imagequant ALIAS PkgConfig::IMAGEQUANT)
  add_library(tressling::stb ALIAS PkgConfig::STB)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
  add_library(tressling::png ALIAS PkgConfig::PNG)
  add_library(tressling::jpeg ALIAS PkgConfig::JPEG)
  add_library(tressling::webp ALIAS PkgConfig::WEBP)
  # giflib ships no pkg-config file.
  find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
  find_library(GIF_LIBRARY gif REQUIRED)
  add_library(tressling_gif INTERFACE)
  target_include_directories(tressling_gif SYSTEM INTERFACE ${GIF_INCLUDE_DIR})
  target_link_libraries(tressling_gif INTERFACE ${GIF_LIBRARY})
  add_library(tressling::gif ALIAS tressling_gif)
  find_package(CLI11 REQUIRED)
  return()
endif()

set(TRESSLING_THIRD_PARTY "${PROJECT_SOURCE_DIR}/out/sources" CACHE PATH
    "Where scripts/build-windows put the sources and headers of others")
set(quantiser ${TRESSLING_THIRD_PARTY}/libimagequant)
if(NOT EXISTS ${quantiser}/libimagequant.c)
  message(FATAL_ERROR "No libimagequant sources in ${quantiser}: run scripts/build-windows")
endif()
enable_language(C)
add_library(tressling_imagequant STATIC
  ${quantiser}/blur.c ${quantiser}/kmeans.c ${quantiser}/libimagequant.c ${quantiser}/mediancut.c
  ${quantiser}/mempool.c ${quantiser}/nearest.c ${quantiser}/pam.c
  # Its runtime's qsort (and on Windows pow) as on Linux: the same palettes.
  ${PROJECT_SOURCE_DIR}/port/QuantiserRuntime.c)
target_include_directories(tressling_imagequant SYSTEM PUBLIC ${quantiser})
# With the flags its own configure script gives on x86_64, as Debian's build
# has them, less OpenMP: the palette does not depend on threads or SSE.
# WebAssembly has no SSE: there it is built without, which gives the same palettes.
if(EMSCRIPTEN)
  target_compile_options(tressling_imagequant PRIVATE -std=c99 -O3 -DNDEBUG -DUSE_SSE=0
                         -fno-math-errno -funroll-loops -fomit-frame-pointer -w)
else()
  target_compile_options(tressling_imagequant PRIVATE -std=c99 -O3 -DNDEBUG -DUSE_SSE=1 -msse -mfpmath=sse
                         -fno-math-errno -funroll-loops -fomit-frame-pointer -fexcess-precision=fast -w)
endif()
add_library(tressling::imagequant ALIAS tressling_imagequant)

add_library(tressling_stb INTERFACE)
target_include_directories(tressling_stb SYSTEM INTERFACE ${TRESSLING_THIRD_PARTY}/headers)
add_library(tressling::stb ALIAS tressling_stb)

add_library(tressling_cli11 INTERFACE)
target_include_directories(tressling_cli11 SYSTEM INTERFACE ${TRESSLING_THIRD_PARTY}/headers)
add_library(CLI11::CLI11 ALIAS tressling_cli11)

if(EMSCRIPTEN)
  set(zlib ${TRESSLING_THIRD_PARTY}/zlib)
  if(NOT EXISTS ${zlib}/deflate.c)
    message(FATAL_ERROR "No zlib sources in ${zlib}: run scripts/build-web")
  endif()
  add_library(tressling_zlib STATIC
    ${zlib}/adler32.c ${zlib}/compress.c ${zlib}/crc32.c ${zlib}/deflate.c ${zlib}/infback.c ${zlib}/inffast.c
    ${zlib}/inflate.c ${zlib}/inftrees.c ${zlib}/trees.c ${zlib}/uncompr.c ${zlib}/zutil.c)
  target_include_directories(tressling_zlib SYSTEM PUBLIC ${zlib})
  target_compile_options(tressling_zlib PRIVATE -O2 -DZ_HAVE_UNISTD_H -w)
  add_library(ZLIB::ZLIB ALIAS tressling_zlib)
endif()
