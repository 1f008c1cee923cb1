#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt and scripts/packages-android.txt
# that are missing; names ending in :arm64 first add that architecture to dpkg.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t wanted < <(cat "$here/packages.txt" "$here/packages-android.txt" | grep -v '^\s*#' | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
needs_arm64=0
for p in "${missing[@]}"; do [[ "$p" == *:arm64 ]] && needs_arm64=1; done
has_arm64=0
dpkg --print-foreign-architectures | grep -qx arm64 && has_arm64=1
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  [ "$needs_arm64" -eq 1 ] && [ "$has_arm64" -eq 0 ] && echo "First: sudo dpkg --add-architecture arm64" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if [ "$needs_arm64" -eq 1 ] && [ "$has_arm64" -eq 0 ]; then
  echo "Adding the arm64 architecture (for the Android build's cross compiler)"
  dpkg --add-architecture arm64
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# One install for both architectures, so that multiarch twins are upgraded together.
apt-get install -y -qq --no-install-recommends "${missing[@]}"
