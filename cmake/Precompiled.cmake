# Precompiled headers. Nearly every file of the game includes the standard library's containers
# and glm, and reading them is most of a small file's compile; the test programs also read
# GoogleTest. Each is read once per build, in one of three carriers, one per kind of compile
# (GCC takes a precompiled header only where it was made position-independent the same way):
#   grimby_pch_library  the libraries (-fPIC)
#   grimby_pch_program  the programs (-fPIE)
#   grimby_pch_test     the test programs (-fPIE, GoogleTest)
# Every C++ target of the tree takes one (grimby_precompile_tree, at the end of the root list).
#
# On by default, off where a compiler cache is in use (the cache gives up on compiles that read
# a precompiled header unless told to be sloppy about them, and then compiles everything anew).
# GCC only: the fuzz build (clang) stays as it is.
include_guard(GLOBAL)
# ON unless a compiler cache is in use; the unity builds share the rule.
function(grimby_on_without_a_cache out)
  if(CMAKE_CXX_COMPILER_LAUNCHER OR DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()
grimby_on_without_a_cache(grimby_pch_default)
option(GRIMBY_PCH "Precompile the standard library's, glm's and GoogleTest's headers" ${grimby_pch_default})

set(GRIMBY_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept>
  <string> <string_view> <thread> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Every target defined in DIR and below.
function(grimby_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    grimby_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(grimby_precompile_tree)
  if(NOT GRIMBY_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/cmake/precompiled)
  add_library(grimby_pch_library STATIC ${dir}/library.cpp)
  add_executable(grimby_pch_program ${dir}/program.cpp)
  set(carriers grimby_pch_library grimby_pch_program)
  foreach(c ${carriers})
    target_link_libraries(${c} PRIVATE grimby_glm)
    target_precompile_headers(${c} PRIVATE ${GRIMBY_PCH_HEADERS})
  endforeach()
  if(GRIMBY_TESTS)
    find_package(GTest QUIET)  # its targets are the tests folder's; here too for the carrier
  endif()
  if(TARGET GTest::gtest)
    add_executable(grimby_pch_test ${dir}/program.cpp)
    target_link_libraries(grimby_pch_test PRIVATE grimby_glm GTest::gtest)
    if(TARGET grimby_test_options)
      target_link_libraries(grimby_pch_test PRIVATE grimby_test_options)  # compiled as the tests are
    endif()
    target_precompile_headers(grimby_pch_test PRIVATE ${GRIMBY_PCH_HEADERS} <gtest/gtest.h>)
    list(APPEND carriers grimby_pch_test)
  endif()
  set_target_properties(${carriers} PROPERTIES EXCLUDE_FROM_ALL ON)

  grimby_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t IN_LIST carriers)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(sources ${t} SOURCES)
    if(NOT sources OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # The carriers hold C++ headers only: a target with C files too (a third-party decoder)
    # compiles as it is.
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources OR c_sources)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE")
      set(carrier grimby_pch_library)
    elseif(libs MATCHES "GTest::" AND TARGET grimby_pch_test)
      set(carrier grimby_pch_test)
    else()
      set(carrier grimby_pch_program)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${carrier})
    # GCC 12 loses its silence about its own headers' code once they come precompiled: the
    # string and variant code it inlines is then reported as reading or writing out of bounds or
    # uninitialised (the same files compiled without a precompiled header are quiet). Builds
    # without one (a compiler cache's, the sanitizer and fuzz builds) keep these warnings.
    target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                           -Wno-maybe-uninitialized)
    add_dependencies(${t} ${carrier})  # the header is made before anything reads it
  endforeach()
endfunction()
