#!/usr/bin/env bash
# What `make run` shows on a machine without a display: the built-in player plays level 1
# headless on fresh data, and PNGs of the home screen, the play and the result are written to
# build/screenshots/. A quick first run without rendering finds the moments to take them at (they
# depend on the level and on the body its seed picks); the second run, on the same seed, renders.
# Usage: scripts/demo.sh [path/to/blobroad] [more blobroad options, such as --language Japanese]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/blobroad}
shift || true
out=build/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Runs blobroad with the given options; standard output shown, the log only for its warnings and
# errors; the exit status kept.
run() {
  local status=0
  "$exe" "$@" 2>"$work/log" || status=$?
  grep -v '^\[I\]' "$work/log" >&2 || true
  return "$status"
}

probe="$work/probe.jsonl"
run --headless --autoplay --data-dir "$work/probe" --trace "$probe" "$@" >/dev/null
# The real time of the first trace line matching $1.
at() { grep -m1 "$1" "$probe" | sed 's/.*"rt":\([0-9.]*\).*/\1/'; }
seed=$(grep -m1 '"ev":"start"' "$probe" | sed 's/.*"seed":\([0-9]*\).*/\1/')
play=$(at '"to":"Play"')
result=$(at '"from":"Play"')
end=$(at '"ev":"end"')
if [ -z "$play" ] || [ -z "$result" ]; then
  echo "demo: the built-in player did not finish a play (trace: no Play or result)" >&2
  exit 1
fi
# Home just before the press; the play half-way; the result once its score has counted up.
home_at=$(awk "BEGIN{print $play - 0.05}")
play_at=$(awk "BEGIN{print ($play + $result) / 2}")
result_at=$(awk "BEGIN{t = $result + 1.6; if (t > $end - 0.1) t = $end - 0.1; print t}")

echo "The built-in player plays level 1 (seed $seed), headless:"
run --headless --autoplay --seed "$seed" --data-dir "$work/play" "$@" \
  --screenshot "$out/home.png@$home_at" \
  --screenshot "$out/play.png@$play_at" \
  --screenshot "$out/result.png@$result_at"
echo "Screenshots: $out/home.png (home), $out/play.png (mid-play), $out/result.png (result)"
