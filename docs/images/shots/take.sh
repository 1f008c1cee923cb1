#!/bin/sh
# Retakes the README's pictures from the real level: each script sets the moment up (undrawn),
# then grimby play draws 10 frames and writes the last. Run from the repository root after a build.
set -e
GRIMBY=${GRIMBY:-build/default/app/grimby}
export ALSOFT_DRIVERS=null
for s in begin_panel flashlight_cone grimby_corridor grimby_scare victory_panel; do
    data=$(mktemp -d)
    "$GRIMBY" play --scene 1 --data "$data" --script docs/images/shots/$s.scn --frames 10 --size 960x540 \
        --screenshot docs/images/$s.png >/dev/null
    rm -rf "$data"
done
