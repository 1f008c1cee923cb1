#!/usr/bin/env bash
# apk-layout.sh ROOT LIBRARY STRIP OUT: packs the APK's layout from the arm64 library and the game's
# content with Debian's Android tools, as Gradle would pack it, and checks it:
#   - the Java side compiles (javac) against the stand-ins of the android.* classes it uses
#     (android/stand-ins/; the platform's own classes on a phone);
#   - resources and manifest link (aapt2) against Debian's framework resources;
#   - the library, stripped, sits stored and page-aligned (zipalign) under lib/arm64-v8a/;
#   - only game content ships (the folders android/app/content-dirs.txt names; no test assets,
#     no scripts, no scenario files);
#   - it is signed with a key made here (keytool) and apksigner verifies it;
#   - it stays within 15 MB.
# Debian has no dex compiler, so the APK carries no classes.dex: it is a layout check, not an
# installable app. The real APK is one Gradle command where an NDK and SDK exist (docs/android.md).
set -euo pipefail
root="$(cd "$1" && pwd -P)" lib="$2" strip="$3" out="$4"
limit=$((15 * 1024 * 1024))
framework=/usr/share/android-framework-res/framework-res.apk
app="$root/android/app"
rm -rf "$out" && mkdir -p "$out"
fail() { echo "APK layout: $*"; exit 1; }
gradle() { grep -oE "^\s*$1\s+\"?[^\" ]+\"?" "$app/build.gradle" | head -1 | awk '{print $2}' | tr -d '"'; }

# The Java side: the game's bridge classes and, once the stand-ins exist, the activity glue.
mapfile -t java < <(find "$root/java/src" "$app/src/main/java" -name '*.java' | sort)
if [ -d "$root/android/stand-ins" ]; then
    mapfile -t standins < <(find "$root/android/stand-ins" -name '*.java' | sort)
    javac --release 17 -nowarn -d "$out/stand-ins" "${standins[@]}"
    javac --release 17 -Xlint:-options -cp "$out/stand-ins" -d "$out/classes" "${java[@]}"
else
    # Without stand-ins only what needs no android.* class compiles here.
    mapfile -t java < <(grep -L '^import android\.' "${java[@]}")
    javac --release 17 -d "$out/classes" "${java[@]}"
    echo "APK layout: android/stand-ins/ does not exist yet; compiled without the activity glue: ${java[*]#$root/}"
fi
echo "APK layout: $(find "$out/classes" -name '*.class' | wc -l) classes compiled"

# The content Gradle ships: the folders named in content-dirs.txt, without scripts. Every other
# folder of content/ must be one that stays out on purpose, so a new one is never left behind.
dirs="$app/content-dirs.txt"
[ -f "$dirs" ] || fail "no $dirs (the content folders to ship)"
not_shipped="test-assets host"  # test fixtures; the desktop's simulated host
for d in "$root"/content/*/; do
    d="$(basename "$d")"
    grep -qx "$d" "$dirs" || [[ " $not_shipped " == *" $d "* ]] \
        || fail "content/$d is neither shipped (android/app/content-dirs.txt) nor kept out on purpose"
done
mkdir -p "$out/assets/content"
while read -r d; do
    d="$(echo "$d" | sed 's/#.*//' | xargs)"
    [ -z "$d" ] && continue
    if [ -d "$root/content/$d" ]; then cp -r "$root/content/$d" "$out/assets/content/"
    else echo "APK layout: content/$d is named but does not exist (yet); skipped"; fi
done <"$dirs"
find "$out/assets" \( -name '*.py' -o -name '*.sh' -o -name '*.scn' \) -delete
shipped="$(cd "$out/assets" && find . -type f | sed 's|^\./|assets/|' | sort)"

# Resources and the manifest as the manifest merger leaves it: the namespace as the package,
# renamed to the application id, with the SDK levels and version from build.gradle.
aapt2 compile --dir "$app/src/main/res" -o "$out/res.zip"
sed "s|<manifest |<manifest package=\"$(gradle namespace)\" |" "$app/src/main/AndroidManifest.xml" >"$out/AndroidManifest.xml"
aapt2 link -o "$out/unaligned.apk" -I "$framework" --manifest "$out/AndroidManifest.xml" \
    --rename-manifest-package "$(gradle applicationId)" \
    --min-sdk-version "$(gradle minSdk)" --target-sdk-version "$(gradle targetSdk)" \
    --version-code "$(gradle versionCode)" --version-name "$(gradle versionName)" \
    -A "$out/assets" "$out/res.zip"

# The library, stripped as Gradle strips it, stored so that it loads straight from the APK.
mkdir -p "$out/native/lib/arm64-v8a"
"$strip" --strip-unneeded -o "$out/native/lib/arm64-v8a/libgrimby.so" "$lib"
(cd "$out/native" && zip -q -0 "$out/unaligned.apk" lib/arm64-v8a/libgrimby.so)
zipalign -f -p 4 "$out/unaligned.apk" "$out/aligned.apk"
zipalign -c -p 4 "$out/aligned.apk" || fail "not aligned"

# Signed with a key made for this run only.
keytool -genkeypair -keystore "$out/layout.p12" -storetype PKCS12 -storepass grimby-layout \
    -alias layout -keyalg RSA -keysize 2048 -validity 2 -dname "CN=Grimby APK layout check" 2>/dev/null
apk="$out/grimby-layout.apk"
apksigner sign --ks "$out/layout.p12" --ks-pass pass:grimby-layout --min-sdk-version "$(gradle minSdk)" \
    --out "$apk" "$out/aligned.apk"
apksigner verify --min-sdk-version "$(gradle minSdk)" "$apk" || fail "apksigner does not verify it"

# What is inside.
entries="$(unzip -Z1 "$apk")"
for need in AndroidManifest.xml resources.arsc lib/arm64-v8a/libgrimby.so assets/content/scenes/build.json; do
    grep -qx "$need" <<<"$entries" || fail "$need is missing"
done
libs="$(grep '^lib/' <<<"$entries")"
[ "$libs" = "lib/arm64-v8a/libgrimby.so" ] || fail "native code other than lib/arm64-v8a/libgrimby.so: $libs"
libinfo="$(unzip -Zv "$apk" lib/arm64-v8a/libgrimby.so)"
grep -q 'compression method: *none (stored)' <<<"$libinfo" \
    || fail "libgrimby.so is compressed; it must be stored to load from the APK"
stray="$(grep -E '^assets/.*(test-assets|\.py$|\.sh$|\.scn$)' <<<"$entries" || true)"
[ -z "$stray" ] || fail "test or script files ship: $(head -5 <<<"$stray" | tr '\n' ' ')"
missing="$(comm -23 <(echo "$shipped") <(grep '^assets/' <<<"$entries" | sort))"
[ -z "$missing" ] || fail "content missing from the APK: $(head -5 <<<"$missing" | tr '\n' ' ')"
badging="$(aapt2 dump badging "$apk")"
for want in "package: name='$(gradle applicationId)'" "sdkVersion:'$(gradle minSdk)'" \
            "launchable-activity: name='com.game.common.GameActivity'" "native-code: 'arm64-v8a'"; do
    grep -qF "$want" <<<"$badging" || fail "the manifest lacks $want"
done
grep -qE "^application: label='Grimby' icon='[^']+'" <<<"$badging" || fail "the application has no label and icon"
size="$(stat -c %s "$apk")"
[ "$size" -le "$limit" ] || fail "$size bytes, over the 15 MB budget"
grep -qx classes.dex <<<"$entries" && fail "classes.dex found: this check assumed none"
echo "APK layout: $apk: $size bytes ($(awk -v s="$size" 'BEGIN {printf "%.1f", s / 1048576}') MB), $(grep -c '^assets/' <<<"$entries") content files, library $(stat -c %s "$out/native/lib/arm64-v8a/libgrimby.so") bytes"
echo "APK layout: no classes.dex (Debian has no dex compiler): a layout check, not an installable app"
