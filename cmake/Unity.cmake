# Unity builds of the game's libraries: each library's files compiled in batches of eight, one
# compile per batch, so that the headers they share are read and their templates instantiated
# once per batch instead of once per file. Test programs, tools and benchmarks compile file by
# file (their files define helpers of the same names), and so does every build with a compiler
# cache (the default there is off: a changed file would recompile its whole batch), which keeps
# each file compiling on its own includes.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)  # grimby_targets_below, grimby_on_without_a_cache
grimby_on_without_a_cache(grimby_unity_default)
option(GRIMBY_UNITY "Compile the game's libraries in batches of files (unity builds)" ${grimby_unity_default})

function(grimby_unity_libraries)
  if(NOT GRIMBY_UNITY)
    return()
  endif()
  grimby_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY)$" OR dir MATCHES "^(tests|tools|bench|fuzz)(/|$)"
       OR t MATCHES "^grimby_pch_")
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes its files, so GCC takes each one's classes for a header's, whose fields
    # should not name types of an unnamed namespace; in a file of their own they may.
    target_compile_options(${t} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
