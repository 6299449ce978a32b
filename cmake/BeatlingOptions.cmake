# Compiler flags shared by every target of the project.
add_library(beatling_flags INTERFACE)
target_compile_options(beatling_flags INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>)
if(BEATLING_WERROR)
  target_compile_options(beatling_flags INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>)
endif()
# The stricter set the product folders are held to (a library made with STRICT, see below):
# no shadowed names, no silent narrowing or sign change, no C casts, no hidden overloads and no
# polymorphic class without a virtual destructor. Headers of the system and of the libraries we
# build on come in as -isystem, so only our own code is judged.
add_library(beatling_strict_flags INTERFACE)
target_compile_options(beatling_strict_flags INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wshadow -Wconversion -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor>)
if(BEATLING_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The folders whose headers sit beside their sources (bridge/, toolkit/, testing/) are included
# by their folder's name, as "bridge/JniCall.h": one include root holds a link to each.
set(BEATLING_FOLDER_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots)
file(MAKE_DIRECTORY ${BEATLING_FOLDER_INCLUDE_ROOT})
foreach(area bridge toolkit testing)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${area} ${BEATLING_FOLDER_INCLUDE_ROOT}/${area} SYMBOLIC)
endforeach()

# beatling_add_library(NAME DIR [STRICT] [INCLUDE ROOT] [SOURCE_DIRS D ...] [EXCLUDE REGEX ...]
#                      [DEPS ...] [PRIVATE_DEPS ...])
# A static library from every .cpp below the SOURCE_DIRS (relative to DIR; by default DIR/src,
# or DIR itself when it has no src folder), less the files whose path matches an EXCLUDE regex.
# ROOT (default DIR/include, or DIR) is the public include root. STRICT builds it with
# beatling_strict_flags as well.
function(beatling_add_library name dir)
  cmake_parse_arguments(ARG "STRICT" "INCLUDE" "SOURCE_DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCE_DIRS)
    set(source_dirs)
    foreach(d ${ARG_SOURCE_DIRS})
      list(APPEND source_dirs ${dir}/${d})
    endforeach()
  elseif(EXISTS ${dir}/src)
    set(source_dirs ${dir}/src)
  else()
    set(source_dirs ${dir})
  endif()
  set(sources)
  foreach(d ${source_dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(ARG_INCLUDE)
    set(include_root ${ARG_INCLUDE})
  elseif(EXISTS ${dir}/include)
    set(include_root ${dir}/include)
  else()
    set(include_root ${dir})
  endif()
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources below ${source_dirs}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE beatling_flags ${ARG_PRIVATE_DEPS})
  if(ARG_STRICT)
    target_link_libraries(${name} PRIVATE beatling_strict_flags)
  endif()
endfunction()

# beatling_add_sanitizer_defaults(DIR): in a sanitized build, every executable defined in DIR and
# below carries the sanitizers' defaults (tests/support/SanitizerDefaults.cpp). Called once, at
# the end of the top-level list, when every target exists.
function(beatling_add_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    beatling_add_sanitizer_defaults(${subdir})
  endforeach()
endfunction()
