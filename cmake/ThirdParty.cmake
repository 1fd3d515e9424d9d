# The libraries of others, as targets of one name on every system:
#   tressling::imagequant  the colour quantiser
#   tressling::stb         stb's header-only scaler
#   CLI11::CLI11           the command-line parser (headers only)
#   ZLIB::ZLIB             zlib
#   tressling::png, tressling::jpeg, tressling::gif, tressling::webp
#                          the picture decoders (libpng, libjpeg-turbo,
#                          giflib, libwebp with its demuxer)
#   tressling::potrace     the tracer of smooth shapes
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
  # giflib and libpotrace ship no pkg-config file: found by a header and a library.
  function(tressling_found_library name header library)
    find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${name}_LIBRARY ${library} REQUIRED)
    add_library(tressling_${library} INTERFACE)
    target_include_directories(tressling_${library} SYSTEM INTERFACE ${${name}_INCLUDE_DIR})
    target_link_libraries(tressling_${library} INTERFACE ${${name}_LIBRARY})
    add_library(tressling::${library} ALIAS tressling_${library})
  endfunction()
  tressling_found_library(GIF gif_lib.h gif)
  tressling_found_library(POTRACE potracelib.h potrace)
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

# The tracer, from its Debian source package: the library alone, without
# its program's backends, at its configure script's settings.
set(potrace ${TRESSLING_THIRD_PARTY}/potrace/src)
if(NOT EXISTS ${potrace}/potracelib.c)
  message(FATAL_ERROR "No potrace sources in ${potrace}: run scripts/fetch-sources potrace")
endif()
add_library(tressling_potrace STATIC
  ${potrace}/curve.c ${potrace}/trace.c ${potrace}/decompose.c ${potrace}/potracelib.c)
target_include_directories(tressling_potrace SYSTEM PUBLIC ${potrace})
target_compile_definitions(tressling_potrace PRIVATE VERSION="1.16" HAVE_INTTYPES_H=1)
target_compile_options(tressling_potrace PRIVATE -O2 -w)
add_library(tressling::potrace ALIAS tressling_potrace)

# The picture decoders, from their Debian source packages, decoding only.
# Built without the hand-written SIMD code (which needs an assembler); the
# C code gives the same pixels.
foreach(package libpng1.6 libjpeg-turbo giflib libwebp)
  if(NOT EXISTS ${TRESSLING_THIRD_PARTY}/${package})
    message(FATAL_ERROR "No ${package} sources in ${TRESSLING_THIRD_PARTY}: run scripts/fetch-sources ${package}")
  endif()
endforeach()

# In WebAssembly, its SIMD instructions for what the compiler vectorises.
if(EMSCRIPTEN)
  set(picture_library_flags -O3 -msimd128)
endif()

set(png ${TRESSLING_THIRD_PARTY}/libpng1.6)
set(png_config ${CMAKE_BINARY_DIR}/third-party/png)
configure_file(${png}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
add_library(tressling_png STATIC
  ${png}/png.c ${png}/pngerror.c ${png}/pngget.c ${png}/pngmem.c ${png}/pngpread.c ${png}/pngread.c
  ${png}/pngrio.c ${png}/pngrtran.c ${png}/pngrutil.c ${png}/pngset.c ${png}/pngtrans.c
  # png.c and pngset.c call into the writer.
  ${png}/pngwio.c ${png}/pngwrite.c ${png}/pngwtran.c ${png}/pngwutil.c)
target_include_directories(tressling_png SYSTEM PUBLIC ${png} ${png_config})
target_compile_options(tressling_png PRIVATE -O2 -w -DPNG_ARM_NEON_OPT=0 -DPNG_POWERPC_VSX_OPT=0)
target_link_libraries(tressling_png PUBLIC ZLIB::ZLIB)
add_library(tressling::png ALIAS tressling_png)

set(jpeg ${TRESSLING_THIRD_PARTY}/libjpeg-turbo)
set(jpeg_config ${CMAKE_BINARY_DIR}/third-party/jpeg)
# The settings of Debian's build (libjpeg 6.2's interface, arithmetic
# coding, memory sources) for jconfig.h, jconfigint.h and jversion.h.
set(JPEG_LIB_VERSION 62)
set(VERSION 2.1.5)
set(COPYRIGHT_YEAR "1991-2023")
set(LIBJPEG_TURBO_VERSION_NUMBER 2001005)
set(C_ARITH_CODING_SUPPORTED 1)
set(D_ARITH_CODING_SUPPORTED 1)
set(MEM_SRCDST_SUPPORTED 1)
set(BITS_IN_JSAMPLE 8)
set(BUILD tressling)
set(INLINE "__inline__ __attribute__((always_inline))")
set(THREAD_LOCAL "__thread")
math(EXPR SIZE_T "${CMAKE_SIZEOF_VOID_P}")
# __builtin_ctzl counts in an unsigned long, which is as wide as size_t in
# WebAssembly, not on 64-bit Windows.
if(EMSCRIPTEN)
  set(HAVE_BUILTIN_CTZL 1)
endif()
configure_file(${jpeg}/jconfig.h.in ${jpeg_config}/jconfig.h)
configure_file(${jpeg}/jconfigint.h.in ${jpeg_config}/jconfigint.h)
configure_file(${jpeg}/jversion.h.in ${jpeg_config}/jversion.h @ONLY)
set(jpeg_sources jaricom jcomapi jdapimin jdapistd jdarith jdatasrc jdcoefct jdcolor jddctmgr jdhuff jdicc
    jdinput jdmainct jdmarker jdmaster jdmerge jdphuff jdpostct jdsample jdtrans jerror jidctflt jidctfst
    jidctint jidctred jmemmgr jmemnobs jquant1 jquant2 jutils jsimd_none)
list(TRANSFORM jpeg_sources PREPEND ${jpeg}/)
list(TRANSFORM jpeg_sources APPEND .c)
add_library(tressling_jpeg STATIC ${jpeg_sources})
target_include_directories(tressling_jpeg SYSTEM PUBLIC ${jpeg_config} ${jpeg})
target_compile_options(tressling_jpeg PRIVATE -O2 -w ${picture_library_flags})
add_library(tressling::jpeg ALIAS tressling_jpeg)

set(gif ${TRESSLING_THIRD_PARTY}/giflib)
add_library(tressling_gif STATIC
  ${gif}/dgif_lib.c ${gif}/gif_err.c ${gif}/gif_hash.c ${gif}/gifalloc.c ${gif}/openbsd-reallocarray.c)
target_include_directories(tressling_gif SYSTEM PUBLIC ${gif})
target_compile_options(tressling_gif PRIVATE -O2 -w)
add_library(tressling::gif ALIAS tressling_gif)

set(webp ${TRESSLING_THIRD_PARTY}/libwebp)
file(GLOB webp_sources ${webp}/src/dec/*.c ${webp}/src/demux/*.c ${webp}/src/utils/*.c ${webp}/src/dsp/*.c)
list(FILTER webp_sources EXCLUDE REGEX "/(enc|cost|ssim|lossless_enc)[^/]*\\.c$|_encode_utils|bit_writer|quant_levels_utils")
add_library(tressling_webp STATIC ${webp_sources})
target_include_directories(tressling_webp SYSTEM PUBLIC ${webp}/src)
target_include_directories(tressling_webp PRIVATE ${webp})
target_compile_options(tressling_webp PRIVATE -O2 -w)
add_library(tressling::webp ALIAS tressling_webp)
