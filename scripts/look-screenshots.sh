#!/usr/bin/env bash
# Renders how a play looks into docs/images/look/ at 540 x 960 and 720 x 1280, headless, from
# fixed moments of seeded runs: the body at three pressures, rolling, on a ramp and hopping; the
# hole, the helicopter and the fall; a force zone, a width change and each shipped level's world.
# Moments tied to an event (the goal, the ride, the fall) are read from a first run's trace. Then
# each shipped level mid-play, played by the built-in player, into docs/images/levels/ (540 x 960).
# Usage: scripts/look-screenshots.sh [path/to/blobroad]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/blobroad}
out=docs/images/look
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A tap at 3.0 s starts the play (home takes presses from 2.42 s); a second press drags.
script() {  # name, then the lines after the starting tap
  local file="$work/$1.txt"
  shift
  printf '3.0 down 0.5 0.5\n3.05 up\n' >"$file"
  printf '%s\n' "$@" >>"$file"
  echo "$file"
}
tap=$(script tap)
deflate=$(script deflate '3.5 down 0.5 0.5' '3.6 move 0.5 0.38')
inflate=$(script inflate '3.5 down 0.5 0.5' '3.6 move 0.5 0.62')
hop=$(script hop '5.0 down 0.5 0.5' '5.02 move 0.5 0.6' '5.3 up')

run() {  # size, name, then blobroad's arguments; a fresh data folder each time
  local size=$1 name=$2
  shift 2
  rm -rf "$work/data"
  if ! "$exe" --seed 1 --headless --size "$size" --data-dir "$work/data" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "look-screenshots: the $name run failed" >&2
    exit 1
  fi
}
# The real time of the first trace event matching $2 in the trace $1.
moment() { grep -m1 "$2" "$1" | sed 's/.*"rt":\([0-9.]*\).*/\1/'; }
plus() { awk "BEGIN{print $1 + $2}"; }

for size in 540x960 720x1280; do
  shot() { echo "$out/$1-$size.png@$2"; }
  run "$size" pressures --seconds 7.1 --input "$deflate" --screenshot "$(shot pressures-deflated 7)" \
    --screenshot "$(shot body-deflated 7)"
  run "$size" rest --seconds 6.1 --input "$tap" --screenshot "$(shot pressures-rest 6)"
  run "$size" inflate --seconds 5.6 --input "$inflate" --screenshot "$(shot pressures-inflated 5.5)"
  run "$size" rolling --seconds 6.1 --autoplay --screenshot "$(shot body-rolling 6)"
  run "$size" hop --seconds 5.6 --input "$hop" --screenshot "$(shot hop-emoji 5.25)"
  run "$size" ramp --seconds 5.6 --levels-dir tests/support/levels/slope --autoplay \
    --screenshot "$(shot body-ramp-shadow 5.5)"
  run "$size" wind --seconds 5.6 --levels-dir tests/support/levels/look-wind --autoplay \
    --screenshot "$(shot force-zones 5.5)"
  run "$size" widths --seconds 6.1 --levels-dir tests/support/levels/look-widths --autoplay \
    --screenshot "$(shot width-transition 6)"

  # The hole: level 1 won; the body is dropping into the pit just before it reaches the floor.
  run "$size" hole --autoplay --trace "$work/hole.jsonl"
  won=$(moment "$work/hole.jsonl" '"to":"EndSuccess"')
  run "$size" hole --autoplay --seconds "$(plus "$won" 0.1)" \
    --screenshot "$(shot hole "$(plus "$won" -0.25)")"
  # The helicopter: level 3 (the one that ends at it), a second into the ride.
  run "$size" ride --autoplay --level 3 --trace "$work/ride.jsonl"
  ride=$(moment "$work/ride.jsonl" 'Game Pass')
  run "$size" ride --autoplay --level 3 --seconds "$(plus "$ride" 1.3)" \
    --screenshot "$(shot helicopter "$(plus "$ride" 1.2)")"
  # The fall: a tap-only run on the fall fixture, just after the body meets the drop zone.
  run "$size" fall --seconds 20 --levels-dir tests/support/levels/fall --input "$tap" \
    --trace "$work/fall.jsonl"
  fell=$(moment "$work/fall.jsonl" '"to":"EndFail"')
  run "$size" fall --levels-dir tests/support/levels/fall --input "$tap" \
    --seconds "$(plus "$fell" 0.7)" --screenshot "$(shot fall "$(plus "$fell" 0.6)")"

  # Each shipped level's world, 4 s into its play.
  for file in content/levels/level*.json; do
    n=${file##*/level}
    n=${n%.json}
    run "$size" "world$n" --autoplay --level "$n" --seconds 7.1 --screenshot "$(shot "world-level$n" 7)"
  done
done
# Each level at a moment that shows what it asks of the player (seconds of the run; the play starts
# at 3 s).
levels=docs/images/levels
mkdir -p "$levels"
moments=(0 9 9 12 12 10 14 14 8 14 8 11 11)
for file in content/levels/level*.json; do
  n=${file##*/level}
  n=${n%.json}
  at=${moments[$n]:-10}
  run 540x960 "level$n" --autoplay --level "$n" --seconds "$(plus "$at" 0.1)" \
    --screenshot "$levels/level$n.png@$at"
done
echo "wrote $(ls "$out" | wc -l) images to $out and $(ls "$levels" | wc -l) to $levels"
