# Checks of the Android library built by the arm64 stand-in for the NDK; included by
# android/app/src/main/cpp/CMakeLists.txt when GRIMBY_TESTS is on. Each is a CTest test named
# android.*, run by scripts/test-android.sh together with the scenario suite under emulation.
set(checks ${CMAKE_CURRENT_LIST_DIR})

# Java finds nothing but JNI_OnLoad (and natives named Java_*): anything else exported is code
# of ours or of a library that a phone's other libraries could bind to.
add_test(NAME android.exports COMMAND ${checks}/exports.sh ${CMAKE_NM} $<TARGET_FILE:grimby_android>)
# The check itself refuses a library that exports one function too many, and names it.
add_library(android_exports_leak SHARED ${checks}/fixtures/ExportsLeak.cpp)
set_target_properties(android_exports_leak PROPERTIES CXX_VISIBILITY_PRESET default)
add_test(NAME android.exports_refuses_a_leak
         COMMAND ${checks}/exports.sh ${CMAKE_NM} $<TARGET_FILE:android_exports_leak>)
set_tests_properties(android.exports_refuses_a_leak PROPERTIES PASS_REGULAR_EXPRESSION "exports more than.*leakedHelper")

# Nothing of the build machine's headers, libraries or package files reached the cross build.
add_test(NAME android.sysroot_only
         COMMAND ${checks}/sysroot-only.sh ${CMAKE_BINARY_DIR} ${GRIMBY_ROOT} ${CMAKE_SYSROOT})

# The CMake version the root needs is the one the Android project, Gradle and the docs name.
add_test(NAME android.cmake_versions COMMAND ${checks}/cmake-versions.sh ${GRIMBY_ROOT})

# The APK's layout, packed with Debian's Android tools from this library and the game's content.
add_test(NAME android.apk_layout
         COMMAND ${checks}/apk-layout.sh ${GRIMBY_ROOT} $<TARGET_FILE:grimby_android> ${CMAKE_STRIP} ${CMAKE_BINARY_DIR}/apk)

# The tree's lists name folders from the project's own source folder, so they keep working as
# the Android project's subproject (a module or file skipped there shows only on a phone).
add_test(NAME android.project_dirs COMMAND ${checks}/project-dirs.sh ${GRIMBY_ROOT})
