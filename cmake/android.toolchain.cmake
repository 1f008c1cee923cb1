# Cross-compiling Grimby for Android with the NDK's own toolchain file.
#
#   ANDROID_NDK       NDK root (or the environment's ANDROID_NDK_HOME / ANDROID_NDK_ROOT)
#   ANDROID_ABI       default arm64-v8a, the only ABI we ship
#   ANDROID_PLATFORM  default android-24 (Android 7.0), the game's minSdk; OpenGL ES 3.0
#                     itself needs only API 18
#   ANDROID_STL       default c++_static (inside the game's one library, its symbols hidden)
#
# Gradle sets all of these itself (see android/app/build.gradle); this file is for building
# the native library by hand: cmake -S . -B build/android -DCMAKE_TOOLCHAIN_FILE=cmake/android.toolchain.cmake
if(NOT ANDROID_NDK)
  if(DEFINED ENV{ANDROID_NDK_HOME})
    set(ANDROID_NDK $ENV{ANDROID_NDK_HOME})
  elseif(DEFINED ENV{ANDROID_NDK_ROOT})
    set(ANDROID_NDK $ENV{ANDROID_NDK_ROOT})
  endif()
endif()
if(NOT ANDROID_NDK OR NOT EXISTS ${ANDROID_NDK}/build/cmake/android.toolchain.cmake)
  message(FATAL_ERROR "Android build: set ANDROID_NDK (or ANDROID_NDK_HOME) to an NDK r25 or newer")
endif()
set(ANDROID_NDK ${ANDROID_NDK} CACHE PATH "Android NDK root")
set(ANDROID_ABI arm64-v8a CACHE STRING "Android ABI")
set(ANDROID_PLATFORM android-24 CACHE STRING "Lowest Android API level")
set(ANDROID_STL c++_static CACHE STRING "C++ runtime")
include(${ANDROID_NDK}/build/cmake/android.toolchain.cmake)

# Everything the game links or includes comes from the NDK's sysroot or from the prefix built
# for the ABI (GRIMBY_ANDROID_PREFIX, which the Android project adds), the header-only
# nlohmann_json and glm too: a search of the build machine's folders would hand the compiler
# its C library's headers instead of bionic's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
