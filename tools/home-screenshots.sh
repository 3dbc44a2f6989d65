#!/usr/bin/env bash
# Screenshots of the home-side screens from the real game, as README and
# docs/screenshots show them: the window under a virtual display, played by
# scripted swipes and taps, each shot from a fresh save (prepared with the
# sqlite3 shell where a shot needs progress). Needs xvfb-run and sqlite3.
# Usage: tools/home-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A fresh data folder, with the given int keys stored: name key=value...
save() {
  local dir="$work/$1"; shift
  rm -rf "$dir"; mkdir -p "$dir"
  local sql="CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value);"
  for kv in "$@"; do
    local k=${kv%%=*} v=${kv#*=}
    if [[ $v =~ ^-?[0-9]+$ ]]; then sql+="INSERT INTO prefs VALUES ('$k', 'int', $v);"
    else sql+="INSERT INTO prefs VALUES ('$k', 'string', '$v');"; fi
  done
  sqlite3 "$dir/prefs.sqlite" "$sql"
  echo "$dir"
}

# shot FILE SIZE DATA [window options...]: the picture at the frame --at-frame names.
shot() {
  local file=$1 size=$2 data=$3; shift 3
  local w=${size%x*} h=${size#*x}
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$build/kerf" --data-dir "$data" --size "$size" \
    --screenshot "$out/$file" "$@" > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  echo "$out/$file"
}

for size in 540x960 1080x1920; do
  s=""; [ "$size" = 1080x1920 ] && s="-1080"
  # Taps are window pixels: the canvas (1080 x 1920) is drawn at the window's scale.
  k=$(( ${size%x*} * 1000 / 1080 ))
  px() { echo "$(( $1 * k / 1000 )),$(( $2 * k / 1000 ))"; }
  shot "home$s.png" "$size" "$(save fresh$s)" --at-frame 90
  shot "tutorial$s.png" "$size" "$(save tutorial$s)" --at-frame 40
  shot "in-level$s.png" "$size" "$(save ingame$s lastFinishedLevelClassic=4 levelprogress='{"list":[3,3,2,3,0]}')" \
       --swipes U --at-frame 140
  shot "level-finished$s.png" "$size" "$(save finish$s)" --swipes R --at-frame 260
  shot "level-select$s.png" "$size" "$(save select$s lastFinishedLevelClassic=7 levelprogress='{"list":[3,3,2,1,3,3,2,0]}')" \
       --tap "$(px 290 1820)@60" --at-frame 120
  shot "home-challenge$s.png" "$size" "$(save challenge$s lastFinishedLevelClassic=20 bonusprogress=10 crystals=1000)" \
       --at-frame 90
  shot "home-modes$s.png" "$size" "$(save modes$s lastFinishedLevelClassic=24 lastFinishedLevelSwipeLimit=3 bonusprogress=6 crystals=640)" \
       --at-frame 90
  # Out of turns on the first turn-limit level, and a challenge won.
  shot "try-again$s.png" "$size" "$(save tryagain$s lastFinishedLevelClassic=10)" --mode SwipeLimit --level 1 \
       --swipes LRLRLR --at-frame 420
  shot "challenge-complete$s.png" "$size" "$(save bonus$s lastFinishedLevelClassic=20)" --mode BonusSwipesLimit --level 0 \
       --swipes "$(python3 -c 'import json; print(json.load(open("content/levels/BonusSwipesLimit/001.json"))["solution"])')" \
       --at-frame 700
  # The rating prompt comes on a visit of home after 100 s of play: a swipe
  # into the level, then its restart control 100 s later.
  shot "rating$s.png" "$size" "$(save rating$s)" --swipes U --tap "$(px 980 100)@6100" --at-frame 6200
done
shot "home-landscape.png" 1280x720 "$(save landscape)" --at-frame 90
# The store's pages (taps in 1080 x 1920 window pixels): a worn brick skin and
# trail, the rare page by its dot, the saw and trail tabs, the advert skins' page.
store=(crystals=1600 'skins={"ids":[-1,12]}' skinselected=12 'trailskins={"ids":[-1,4]}' trailskinselected=4)
shot "store-bricks.png" 1080x1920 "$(save store-bricks "${store[@]}")" --tap 790,1820@60 --tap 453,1715@150 --at-frame 280
shot "store-saws.png" 1080x1920 "$(save store-saws "${store[@]}")" --tap 790,1820@60 --tap 540,810@150 --at-frame 280
shot "store-trails.png" 1080x1920 "$(save store-trails "${store[@]}")" --tap 790,1820@60 --tap 870,810@150 --at-frame 280
shot "store-mesh-skins.png" 1080x1920 "$(save store-mesh "${store[@]}")" --tap 790,1820@60 --tap 627,1715@150 --at-frame 280
shot "nine-chests.png" 1080x1920 "$(save chests coupons=3 crystals=180)" --tap 240,1030@150 --tap 540,1030@170 --at-frame 260
