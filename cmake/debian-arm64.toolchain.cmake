# Debian's arm64 cross compiler standing in for the Android NDK's, on machines without an NDK:
# the same ABI (aarch64, LP64, little-endian), a sysroot of its own laid out as the NDK's is
# (cmake/debian-arm64-sysroot.sh, from the :arm64 packages scripts/setup.sh installs), and
# the same rule that nothing outside that sysroot is searched. What differs from a phone is the
# C library (glibc, not bionic): what the game links from it, the NDK provides too.
#
#   cmake --preset android-arm64     # configures android/app/src/main/cpp as Gradle does
#
#   GRIMBY_ARM64_SYSROOT  where the sysroot is laid out (cache or environment variable;
#                         default ~/.cache/grimby/arm64-sysroot)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The sysroot mirrors the machine's installed packages, not a source tree, so every checkout
# shares one. It also must lie outside CCACHE_BASEDIR: ccache would hand the compiler checks a
# relative sysroot, and CMake would then miss its include folders among the implicit ones.
if(NOT GRIMBY_ARM64_SYSROOT)
  if(DEFINED ENV{GRIMBY_ARM64_SYSROOT})
    set(GRIMBY_ARM64_SYSROOT $ENV{GRIMBY_ARM64_SYSROOT})
  else()
    set(GRIMBY_ARM64_SYSROOT $ENV{HOME}/.cache/grimby/arm64-sysroot)
  endif()
endif()
set(GRIMBY_ARM64_SYSROOT ${GRIMBY_ARM64_SYSROOT} CACHE PATH "Sysroot of the arm64 stand-in build")
# Compiler checks re-read this file; the sysroot is laid out once, by the real configure.
if(NOT CMAKE_IN_TRY_COMPILE)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/debian-arm64-sysroot.sh ${GRIMBY_ARM64_SYSROOT}
                  RESULT_VARIABLE sysroot_result)
  if(NOT sysroot_result EQUAL 0)
    message(FATAL_ERROR "The arm64 sysroot could not be laid out at ${GRIMBY_ARM64_SYSROOT}")
  endif()
endif()
set(CMAKE_SYSROOT ${GRIMBY_ARM64_SYSROOT})
# Compiler checks run in other folders; they must see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIMBY_ARM64_SYSROOT)

# The C library lives with the compiler (as bionic lives in the NDK), so the linker is told
# where, for the libraries of the sysroot that need more of it than the game does (libresolv).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,/usr/aarch64-linux-gnu/lib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,/usr/aarch64-linux-gnu/lib")

# Headers, libraries and package files come from the sysroot alone; programs (the build's own
# tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GRIMBY_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${GRIMBY_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${GRIMBY_ARM64_SYSROOT}/usr/share/pkgconfig)

# Programs built here run under user-mode emulation: tests, test discovery, `grimby sim`.
find_program(GRIMBY_QEMU_AARCH64 qemu-aarch64-static)
if(GRIMBY_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GRIMBY_QEMU_AARCH64})
endif()
