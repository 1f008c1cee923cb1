#!/usr/bin/env bash
# Lays out the sysroot of the arm64 build that stands in for the Android NDK's: a folder of
# links to the files of every installed :arm64 package (the libraries the game links and what
# they need) and of the header-only packages, in the NDK sysroot's own layout (usr/include,
# usr/lib/aarch64-linux-gnu). The C and C++ runtime is the cross compiler's own, as the NDK's
# is, so the packages of that runtime stay out. Nothing of the build machine's /usr/include
# reaches the compiler through here.
#
#   cmake/debian-arm64-sysroot.sh OUT     # rebuilt only when the installed packages changed
set -euo pipefail
out="$1"
header_only=(nlohmann-json3-dev libglm-dev)
# The toolchain's runtime (its own copy lives under /usr/aarch64-linux-gnu).
runtime='^(libc6|libc6-dev|libc-dev-bin|linux-libc-dev|libcrypt1|libcrypt-dev|libgcc-s1|libstdc\+\+6|gcc-12-base|libnsl2|libnsl-dev|libtirpc3|libtirpc-dev):arm64$'

mapfile -t pkgs < <(
    { dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' 2>/dev/null | awk '$1 == "ii" && $2 ~ /:arm64$/ {print $2}' | grep -Ev "$runtime"
      for p in "${header_only[@]}"; do dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$p" 2>/dev/null | awk '$1 == "ii" {print $2}'; done
    } | sort)
if [ ${#pkgs[@]} -eq 0 ]; then
    echo "debian-arm64-sysroot: no :arm64 packages are installed; run scripts/setup.sh" >&2
    exit 1
fi
stamp="$(for p in "${pkgs[@]}"; do dpkg-query -W -f='${Package}:${Architecture}=${Version}\n' "$p"; done)"
if [ -f "$out/.packages" ] && [ "$(cat "$out/.packages")" = "$stamp" ]; then exit 0; fi

# Laid out beside and moved in at once, so that checkouts configuring together never see half.
mkdir -p "$(dirname "$out")"
new="$(mktemp -d "$out.XXXXXX")"
# /lib is /usr/lib on a merged-/usr system: every file is linked under usr/. A package's own
# links (libfoo.so -> libfoo.so.6) are copied as links, so they resolve inside the sysroot.
files="$new/.files" links="$new/.links"
for p in "${pkgs[@]}"; do dpkg-query -L "$p"; done | sed 's|^/lib/|/usr/lib/|' | sort -u | while read -r f; do
    case "$f" in /usr/share/doc/*|/usr/share/man/*|/usr/share/lintian/*|/usr/lib) continue ;; esac
    if [ -L "$f" ]; then printf '%s\0' "$f" >&3
    elif [ -f "$f" ]; then printf '%s\0' "$f"
    fi
done >"$files" 3>"$links"
(cd "$new" && xargs -0 -r cp -s --parents -t . <"$files" && xargs -0 -r cp -P --parents -t . <"$links")
rm -f "$files" "$links"
printf '%s\n' "$stamp" > "$new/.packages"
chmod 755 "$new"
old="$(mktemp -d "$out.old.XXXXXX")"
[ -e "$out" ] && mv "$out" "$old/"
mv "$new" "$out"
rm -rf "$old"
