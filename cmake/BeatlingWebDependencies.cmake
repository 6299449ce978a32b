# The browser build's libraries: static wasm libraries that tools/web/build.sh built from Debian's
# source packages, one install folder each, named in BEATLING_WEB_PREFIXES. They are linked by
# their full paths under the desktop build's target names, so the engine's CMake files need no
# change and emcc never reaches for one of its own ports.
set(BEATLING_WEB_PREFIXES "" CACHE STRING "Install folders of the browser's libraries")
if(NOT BEATLING_WEB_PREFIXES)
  message(FATAL_ERROR "BEATLING_WEB_PREFIXES is empty: build the browser version with tools/web/build.sh")
endif()

add_library(Threads::Threads INTERFACE IMPORTED)

# beatling_web_library(TARGET LIBRARY [INCLUDE_SUBDIR] [DEPS ...])
function(beatling_web_library target library)
  cmake_parse_arguments(ARG "" "INCLUDE_SUBDIR" "DEPS" ${ARGN})
  find_library(${target}_FILE NAMES ${library} PATHS ${BEATLING_WEB_PREFIXES} PATH_SUFFIXES lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${target}_FILE)
    message(FATAL_ERROR "lib${library}.a is in none of ${BEATLING_WEB_PREFIXES}")
  endif()
  get_filename_component(libdir ${${target}_FILE} DIRECTORY)
  get_filename_component(prefix ${libdir} DIRECTORY)
  add_library(${target} INTERFACE IMPORTED)
  set(includes ${prefix}/include)
  if(ARG_INCLUDE_SUBDIR)
    list(APPEND includes ${prefix}/include/${ARG_INCLUDE_SUBDIR})
  endif()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                        INTERFACE_LINK_LIBRARIES "${${target}_FILE};${ARG_DEPS}")
endfunction()

beatling_web_library(beatling_web_zlib z)
beatling_web_library(PkgConfig::PNG png16 DEPS beatling_web_zlib)
beatling_web_library(PkgConfig::FREETYPE freetype INCLUDE_SUBDIR freetype2)
beatling_web_library(PkgConfig::JSONCPP jsoncpp)
beatling_web_library(PkgConfig::EXPAT expat)
beatling_web_library(PkgConfig::SDL2 SDL2 INCLUDE_SUBDIR SDL2)
beatling_web_library(PkgConfig::SDL2_MIXER SDL2_mixer INCLUDE_SUBDIR SDL2 DEPS PkgConfig::SDL2)
beatling_web_library(PkgConfig::SDL2_TTF SDL2_ttf INCLUDE_SUBDIR SDL2 DEPS PkgConfig::SDL2 PkgConfig::FREETYPE)
# GL ES 2 is the browser's WebGL, which emcc links by itself.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
