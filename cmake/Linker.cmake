# The linker. LLVM's lld links the game's test programs about ten times faster than binutils'
# default linker (a few seconds each, and there are fifty of them); the programs are the same.
# Where the compiler cannot use the one named (a machine without it), the compiler's default
# links, and the configuration says so.
include_guard(GLOBAL)
include(CheckLinkerFlag)
set(GRIMBY_LINKER lld CACHE STRING "Linker, as in -fuse-ld=NAME (lld, gold, bfd); empty: the compiler's default")
if(GRIMBY_LINKER)
  string(MAKE_C_IDENTIFIER "GRIMBY_LINKER_${GRIMBY_LINKER}_WORKS" grimby_linker_check)
  check_linker_flag(CXX "-fuse-ld=${GRIMBY_LINKER}" ${grimby_linker_check})
  if(${grimby_linker_check})
    add_link_options(-fuse-ld=${GRIMBY_LINKER})
  else()
    message(STATUS "The linker ${GRIMBY_LINKER} does not work with this compiler: its default links")
  endif()
endif()
