#!/usr/bin/env bash
# sysroot-only.sh BUILD SOURCE SYSROOT: fails when the cross build in BUILD took a header folder,
# a library or a package file from anywhere but its sysroot, the source tree or itself; the
# build machine's /usr/include and /usr/lib belong to another ABI (and on a phone, another C
# library). Reads what CMake found (CMakeCache.txt), every compile command
# (compile_commands.json) and every link command (link.txt).
set -euo pipefail
build="$1" source="$2" sysroot="$3"
source="$(cd "$source" && pwd -P)"
allowed() {
    case "$1" in "$sysroot"|"$sysroot"/*|"$source"|"$source"/*|"$build"|"$build"/*) return 0 ;; esac
    # The cross compiler's own runtime, which plays the NDK's bundled C and C++ libraries.
    case "$1" in /usr/aarch64-linux-gnu/*|/usr/lib/gcc-cross/aarch64-linux-gnu/*) return 0 ;; esac
    return 1
}
bad=()

# What CMake found: include folders, libraries, package-file folders.
while IFS='=' read -r key value; do
    name="${key%%:*}"
    case "$name" in CMAKE_*|*_EXECUTABLE|GRIMBY_QEMU_AARCH64|GRIMBY_JAVAC|GRIMBY_JDK) continue ;; esac
    case "$name" in *INCLUDE*|*LIBRARY*|*_DIR|pkgcfg_lib_*) ;; *) continue ;; esac
    case "$value" in *-NOTFOUND|"") continue ;; esac
    for v in ${value//;/ }; do
        [[ "$v" == /* ]] && ! allowed "$v" && bad+=("found $name = $v")
    done
done < <(grep -E '^[A-Za-z0-9_]+:(PATH|FILEPATH|STRING)=' "$build/CMakeCache.txt")

# Every folder a compile searches.
if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: nothing to check"; exit 1
fi
while read -r dir; do
    allowed "$dir" || bad+=("compiled with $dir")
done < <(grep -oE '(-I|-isystem |-iquote |-idirafter |--sysroot=)[^ "]+' "$build/compile_commands.json" \
             | sed -E 's/^(-I|-isystem |-iquote |-idirafter |--sysroot=)//' | sort -u)

# Every absolute path a link names, past the compiler driver itself. A run-time search path is
# a folder on the target (CMake takes the sysroot off it), not one of this machine.
while read -r path; do
    allowed "$path" || bad+=("linked with $path")
done < <(find "$build" -name link.txt -exec sh -c 'cut -d" " -f2- "$1" | sed -E "s/-Wl,-rpath,[^ ]*//g" | tr " ,:" "\n\n\n"' _ {} \; \
             | sed -E 's/^-L//' | grep '^/' | sort -u)

if [ ${#bad[@]} -gt 0 ]; then
    echo "The cross build reached outside its sysroot ($sysroot):"
    printf '    %s\n' "${bad[@]}" | sort -u | head -30
    exit 1
fi
echo "Every header folder, library and package file of the cross build is in $sysroot or the tree"
