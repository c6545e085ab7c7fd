#!/usr/bin/env bash
# Renders every screen at the three phone shapes (9:16, 9:19.5, 3:4) in English and Japanese
# into docs/images/screens/, headless (offscreen rendering), from fixed moments of scripted runs.
# Usage: scripts/screenshots.sh [path/to/blobroad]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/blobroad}
out=docs/images/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Moments (seconds of a headless run): the title's bar is three quarters full at 1.1; home is entered at
# 1.72 and fully shown by 2.7; a tap at 3.0 starts the play.
tap="$work/tap.txt"
printf '3.0 down 0.5 0.5\n3.05 up\n' >"$tap"
deflate="$work/deflate.txt"
printf '3.0 down 0.5 0.5\n3.05 up\n3.3 down 0.5 0.5\n3.4 move 0.5 0.3\n' >"$deflate"

for size in 540x960 540x1170 720x960; do
  for lang in English Japanese; do
    tag="${size}-${lang,,}"
    data="$work/data-$tag"
    "$exe" --seed 1 --headless --size "$size" --language "$lang" --data-dir "$data" --seconds 5 \
      --input "$tap" \
      --screenshot "$out/title-$tag.png@1.1" \
      --screenshot "$out/home-$tag.png@2.9" \
      --screenshot "$out/play-$tag.png@4.5" >/dev/null
    # The built-in player wins level 1; the success screen has counted up 1.5 s after the goal.
    "$exe" --seed 1 --headless --size "$size" --language "$lang" --data-dir "$data" --autoplay \
      --trace "$work/win-$tag.jsonl" >/dev/null
    won=$(grep -m1 '"to":"EndSuccess"' "$work/win-$tag.jsonl" | sed 's/.*"rt":\([0-9.]*\).*/\1/')
    rm -rf "$data"
    "$exe" --seed 1 --headless --size "$size" --language "$lang" --data-dir "$data" --autoplay \
      --screenshot "$out/success-$tag.png@$(awk "BEGIN{print $won + 1.6}")" >/dev/null
    # Level 2 (stored by the win) fails when the body stays flat across its gap (with seed 3's
    # body: a wide flat body may bridge the gap).
    "$exe" --seed 3 --headless --size "$size" --language "$lang" --data-dir "$data" --seconds 40 \
      --input "$deflate" --trace "$work/fail-$tag.jsonl" >/dev/null
    failed=$(grep -m1 '"to":"EndFail"' "$work/fail-$tag.jsonl" | sed 's/.*"rt":\([0-9.]*\).*/\1/')
    "$exe" --seed 3 --headless --size "$size" --language "$lang" --data-dir "$data" --seconds 40 \
      --input "$deflate" --screenshot "$out/fail-$tag.png@$(awk "BEGIN{print $failed + 1.3}")" >/dev/null
    echo "screens $tag: done"
  done
done

# The settings panel over home (taps from docs/screens.md): opened at 2.6, Music switched off.
settings="$work/settings.txt"
printf '2.6 down 0.8933 0.9115\n2.65 up\n3.2 down 0.740 0.5825\n3.25 up\n' >"$settings"
"$exe" --seed 1 --headless --data-dir "$work/data-settings" --seconds 4 --input "$settings" \
  --screenshot "$out/settings.png@3.8" >/dev/null
echo "settings: done"
