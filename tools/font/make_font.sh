#!/bin/sh
# make_font.sh CHARS OUT: the game's font, Noto Sans CJK SC (Debian's fonts-noto-cjk) cut down by
# fonttools' pyftsubset to the characters listed in CHARS (gen_font_chars). The same inputs give
# the same bytes: no timestamp is recalculated and nothing depends on the machine.
# NOTO_CJK names another collection file; the face is the Simplified Chinese one (number 2),
# whose Latin letters and digits serve the English texts.
set -eu
chars=$1
out=$2
noto=${NOTO_CJK:-/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc}
[ -r "$noto" ] || { echo "make_font.sh: $noto not found (apt-get install fonts-noto-cjk)" >&2; exit 1; }
command -v pyftsubset >/dev/null || { echo "make_font.sh: pyftsubset not found (apt-get install fonttools)" >&2; exit 1; }
# The renderer lays texts out glyph by glyph (no shaping), so layout tables and hints are left
# out; the name table stays for the licence notice.
pyftsubset "$noto" --font-number=2 --text-file="$chars" --output-file="$out" \
  --layout-features='' --no-hinting --desubroutinize --name-IDs='*' --name-languages='*' \
  --notdef-outline --no-recalc-timestamp
