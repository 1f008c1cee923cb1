#!/bin/sh
# Retakes the README's pictures from the real level: each script sets the moment up (undrawn),
# then grimby play draws 10 frames and writes the last. Run from the repository root after a build.
set -e
GRIMBY=${GRIMBY:-build/default/app/grimby}
export SDL_AUDIODRIVER=dummy
for s in begin_panel flashlight_cone grimby_corridor grimby_scare victory_panel key_at_6m \
    room_kitchen room_bedroom room_bathroom room_living_room room_study room_nursery room_hall room_storage room_dining \
    window_moonlight; do
    data=$(mktemp -d)
    "$GRIMBY" play --scene 1 --data "$data" --script docs/images/shots/$s.scn --frames 10 --size 960x540 \
        --screenshot docs/images/$s.png >/dev/null
    rm -rf "$data"
done
# The interface of each build, reached through the start-up scene as a player reaches it:
# domestic (region CN, all Chinese) and overseas (region EN, all English), on an ad channel.
for build in domestic:CN overseas:EN; do
    name=${build%%:*}
    region=${build#*:}
    for s in begin pause victory defeat; do
        data=$(mktemp -d)
        "$GRIMBY" play --scene 0 --region "$region" --channel 1 --no-overlay --data "$data" --script docs/images/shots/build_$s.scn \
            --frames 10 --size 960x540 --screenshot docs/images/${name}_$s.png >/dev/null
        rm -rf "$data"
    done
done
