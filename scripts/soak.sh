#!/usr/bin/env bash
# Long soaks of the game, headless, on the built executables (`make soak`; not part of CI).
#   plays  N plays of the built-in player from fresh data, which cycle the shipped levels as a
#          player's progress does, on the Release build (memory from the trace at each play's end)
#          and on the ASan/UBSan/LSan build (no sanitizer report).
#   kill   kill -9 at random moments of built-in plays on one data folder; after each kill the
#          store opens, the user record parses and the progress in it never goes back.
#   input  seeded random pointer scripts (taps, drags, presses anywhere, back key) from fresh
#          data: no crash or sanitizer report, every play that starts ends, only legal mode changes.
# Usage: scripts/soak.sh [plays|kill|input ...]   (no part named: all three)
# Knobs (environment):
#   SOAK_PLAYS=1000       plays of `plays`            SOAK_SEED=1        the first seed
#   SOAK_ASAN_PROCS=4     ASan processes sharing the plays, run side by side
#   SOAK_GROWTH_KB=100    the most the Release resident set may grow from the base play to the last
#   SOAK_BASE_PLAY=10     that base play (a shorter run: its last play)
#   SOAK_KILLS=20         kills of `kill`             SOAK_SCRIPTS=20    scripts of `input`
#   SOAK_SCRIPT_SECONDS=120  length of each script    SOAK_BUILDS="release asan"  builds to soak
#   SOAK_STUCK_SECONDS=600  game seconds after which a play that has not ended fails the soak
#   SOAK_OUT=build/soak   where the traces, logs and scripts are kept
#   SOAK_REPORT_ONLY=1    `plays` runs nothing: it reports on the traces in SOAK_OUT as they are
#                         (a run still going, or one that was stopped)
# Exit status: 0 when every part held; 1 with the failures said on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

PLAYS=${SOAK_PLAYS:-1000}
SEED=${SOAK_SEED:-1}
ASAN_PROCS=${SOAK_ASAN_PROCS:-4}
GROWTH_KB=${SOAK_GROWTH_KB:-100}
BASE_PLAY=${SOAK_BASE_PLAY:-10}
KILLS=${SOAK_KILLS:-20}
SCRIPTS=${SOAK_SCRIPTS:-20}
SCRIPT_SECONDS=${SOAK_SCRIPT_SECONDS:-120}
BUILDS=${SOAK_BUILDS:-release asan}
OUT=${SOAK_OUT:-build/soak}
REPORT_ONLY=${SOAK_REPORT_ONLY:-0}
STUCK_SECONDS=${SOAK_STUCK_SECONDS:-600}
LEVELS=$(ls content/levels/*.json | wc -l)
RECORD_KEY=com.blobroad.game.user
# Sanitizer reports go to standard error; UBSan stops at its first report so that it counts.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
SANITIZER_REPORT='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer'

failures=0
fail() {
  echo "soak: FAILED: $*" >&2
  failures=$((failures + 1))
}
exe_of() { echo "build/$1/blobroad"; }
need_exe() {
  if [ ! -x "$(exe_of "$1")" ]; then
    echo "soak: no $(exe_of "$1"); build it first (make build PRESET=$1)" >&2
    exit 1
  fi
}
# The value of a number field `$2` in a JSON line `$1` (the trace writes flat objects).
field() { sed -n "s/.*\"$2\":\\([-0-9.]*\\).*/\\1/p" <<<"$1"; }

# ---- plays -----------------------------------------------------------------------------------

# Watches process $1 writing trace $2 until it ends; when its current play has gone on for
# STUCK_SECONDS of game time it is killed, and the play is described in file $3.
watch_plays() {
  local pid=$1 trace=$2 note=$3 last now at
  while kill -0 "$pid" 2>/dev/null; do
    sleep 5
    last=$(tac "$trace" 2>/dev/null | grep -m 1 -E '"name":"Game(Started|Finished)"' || true)
    [[ $last == *GameStarted* ]] || continue
    at=$(field "$last" t)
    now=$(field "$(tail -n 1 "$trace")" t)
    if awk "BEGIN{exit !($now - $at > $STUCK_SECONDS)}"; then
      echo "level $(sed 's/.*"level":"\([0-9]*\)".*/\1/' <<<"$last") started at game time $at s" \
        "has not ended by $now s ($(tac "$trace" | grep -m 1 'held up' | sed 's/.*"msg":"\(.*\)"}/\1/'))" \
        >"$note"
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
}

# Prints the plays and the results per level file of the traces given; sets PLAYED, STARTED and
# FINISHED.
summarize_plays() {
  local label=$1
  shift
  PLAYED=$(cat "$@" | grep -c '"ev":"memory"' || true)
  STARTED=$(cat "$@" | grep -c '"name":"GameStarted"' || true)
  FINISHED=$(cat "$@" | grep -c '"name":"GameFinished"' || true)
  echo "$label: $PLAYED plays ($STARTED started, $FINISHED finished)"
  cat "$@" | grep '"name":"GameFinished"' |
    sed 's/.*"success":\([a-z]*\).*"level":"\([0-9]*\)".*/\2 \1/' |
    awk -v n="$LEVELS" '{ k = ($1 - 1) % n + 1; if ($2 == "true") won[k]++; else lost[k]++ }
      END { for (k = 1; k <= n; k++)
              printf "  level %2d: %4d won, %4d failed\n", k, won[k], lost[k] }'
}

# The resident set (KiB) at play $2 of trace $1; empty when the trace has no such play.
rss_at() { grep "\"ev\":\"memory\",\"play\":$2," "$1" | sed 's/.*"rss_kb":\([0-9]*\).*/\1/'; }

# The first play by whose end every level file has been played: from then on nothing new is
# built, so the resident set must stay flat.
all_levels_played_by() {
  grep -E '"name":"GameFinished"|"ev":"memory"' "$1" | awk -v n="$LEVELS" '
    /GameFinished/ { match($0, /"level":"[0-9]+"/); l = substr($0, RSTART + 9, RLENGTH - 10)
                     k = (l - 1) % n + 1; if (!(k in seen)) { seen[k] = 1; count++ } }
    /"ev":"memory"/ { p++; if (count == n) { print p; exit } }'
}

plays_release() {
  need_exe release
  local dir="$OUT/plays-release"
  echo "== plays: Release, $PLAYS plays from fresh data, seed $SEED"
  local status=0
  if [ "$REPORT_ONLY" = 1 ]; then
    status=$(cat "$dir/status" 2>/dev/null || echo 0)
  else
    rm -rf "$dir" && mkdir -p "$dir"
    "$(exe_of release)" --headless --autoplay --plays "$PLAYS" --seed "$SEED" \
      --data-dir "$dir/data" --trace "$dir/trace.jsonl" >"$dir/out.txt" 2>"$dir/log.txt" &
    local pid=$!
    watch_plays "$pid" "$dir/trace.jsonl" "$dir/stuck.txt"
    wait "$pid" || status=$?
    echo "$status" >"$dir/status"
  fi
  summarize_plays "Release" "$dir/trace.jsonl"
  [ ! -s "$dir/stuck.txt" ] || fail "plays (Release): a play never ended: $(cat "$dir/stuck.txt")"
  [ "$status" -eq 0 ] || fail "plays (Release): exit status $status (log: $dir/log.txt)"
  [ "$PLAYED" -eq "$PLAYS" ] || fail "plays (Release): $PLAYED of $PLAYS plays ended"
  [ "$STARTED" -eq "$FINISHED" ] || fail "plays (Release): $STARTED plays started, $FINISHED ended"
  local play last rss all
  last=$PLAYED
  [ "$last" -ge 1 ] || return 0
  all=$(all_levels_played_by "$dir/trace.jsonl" || true)
  # Plays 1, 10, 100 and 1000, the play by which every level had been played once, and the last:
  # each once, in order.
  for play in $(printf '%s\n' 1 10 100 1000 ${all:+"$all"} "$last" | sort -n -u); do
    [ "$play" -le "$last" ] || continue
    rss=$(rss_at "$dir/trace.jsonl" "$play")
    printf '  memory at play %4d: %6d KiB resident\n' "$play" "$rss"
  done
  # The base of the flatness check: SOAK_BASE_PLAY, or the last play of a shorter run.
  local base=$BASE_PLAY
  [ "$base" -le "$last" ] || base=$last
  local growth=$(($(rss_at "$dir/trace.jsonl" "$last") - $(rss_at "$dir/trace.jsonl" "$base")))
  echo "  every level played once by play ${all:-(never)}"
  echo "  growth from play $base to play $last: $growth KiB (target: under $GROWTH_KB KiB)"
  [ "$growth" -lt "$GROWTH_KB" ] ||
    fail "plays (Release): memory grew $growth KiB from play $base to play $last"
}

plays_asan() {
  need_exe asan
  local dir="$OUT/plays-asan"
  [ "$REPORT_ONLY" = 1 ] || { rm -rf "$dir" && mkdir -p "$dir"; }
  local procs=$ASAN_PROCS
  [ "$procs" -le "$PLAYS" ] || procs=$PLAYS
  echo "== plays: ASan/UBSan/LSan, $PLAYS plays in $procs processes side by side" \
    "(each from fresh data, seeds $SEED..$((SEED + procs - 1)))"
  local i pids=() share
  for ((i = 0; i < procs && REPORT_ONLY != 1; i++)); do
    share=$((PLAYS / procs + (i < PLAYS % procs ? 1 : 0)))
    "$(exe_of asan)" --headless --autoplay --plays "$share" --seed $((SEED + i)) \
      --data-dir "$dir/data$i" --trace "$dir/trace$i.jsonl" >"$dir/out$i.txt" \
      2>"$dir/log$i.txt" &
    pids+=($!)
    echo "$share" >"$dir/share$i"
    watch_plays "$!" "$dir/trace$i.jsonl" "$dir/stuck$i.txt" &
  done
  local status reports total=0
  for ((i = 0; i < procs; i++)); do
    status=0
    if [ "$REPORT_ONLY" = 1 ]; then
      status=$(cat "$dir/status$i" 2>/dev/null || echo "still running")
    else
      wait "${pids[$i]}" || status=$?
      echo "$status" >"$dir/status$i"
    fi
    reports=$(grep -cE "$SANITIZER_REPORT" "$dir/log$i.txt" || true)
    total=$((total + reports))
    local played
    played=$(grep -c '"ev":"memory"' "$dir/trace$i.jsonl" || true)
    echo "  process $i: $played of $(cat "$dir/share$i") plays, exit status $status," \
      "$reports sanitizer reports, memory at its last play" \
      "$(rss_at "$dir/trace$i.jsonl" "$played") KiB"
    [ ! -s "$dir/stuck$i.txt" ] ||
      fail "plays (ASan) process $i: a play never ended: $(cat "$dir/stuck$i.txt")"
    [ "$status" = 0 ] || fail "plays (ASan) process $i: exit status $status ($dir/log$i.txt)"
    [ "$reports" -eq 0 ] || fail "plays (ASan) process $i: $reports reports ($dir/log$i.txt)"
    [ "$played" -eq "$(cat "$dir/share$i")" ] || fail "plays (ASan) process $i: $played plays ended"
  done
  summarize_plays "ASan" "$dir"/trace*.jsonl
  [ "$STARTED" -eq "$FINISHED" ] || fail "plays (ASan): $STARTED plays started, $FINISHED ended"
  echo "  sanitizer reports: $total"
}

part_plays() {
  local b
  for b in $BUILDS; do
    case $b in
      release) plays_release ;;
      asan) plays_asan ;;
      *) echo "soak: unknown build '$b' in SOAK_BUILDS (release, asan)" >&2 && exit 2 ;;
    esac
  done
}

# ---- kill ------------------------------------------------------------------------------------

# Progress in the store of data folder $1: "topLevel topScore clearLevel", or why it cannot be read.
stored_progress() {
  local db="$1/prefs.sqlite3" record
  [ -f "$db" ] || { echo "no store"; return 0; }
  if [ "$(sqlite3 "$db" 'PRAGMA integrity_check;' 2>&1)" != ok ]; then
    echo "store damaged"
    return 0
  fi
  record=$(sqlite3 "$db" "SELECT value FROM prefs WHERE key = '$RECORD_KEY';" 2>&1)
  [ -n "$record" ] || { echo "no record"; return 0; }
  jq -e -r '"\(.topLevel) \(.topScore) \(.clearLevel)"' <<<"$record" 2>/dev/null ||
    echo "record does not parse"
}

part_kill() {
  need_exe release
  local tool
  for tool in sqlite3 jq; do
    command -v "$tool" >/dev/null ||
      { echo "soak: kill needs the $tool command (apt-get install $tool)" >&2 && exit 1; }
  done
  local dir="$OUT/kill"
  rm -rf "$dir" && mkdir -p "$dir"
  echo "== kill: $KILLS kills (-9) at random moments of built-in plays on one data folder"
  RANDOM=$SEED
  local i ok=0 before="1 0 0" after moment pid last won
  for ((i = 1; i <= KILLS; i++)); do
    # A moment from 0.05 s to 6 s of wall time: from the store's opening to several plays in.
    moment=$(printf '%d.%02d' $((RANDOM % 6)) $((5 + RANDOM % 95)))
    won=""
    "$(exe_of release)" --headless --autoplay --plays 1000 --seed $((SEED + i)) \
      --data-dir "$dir/data" --trace "$dir/trace$i.jsonl" >/dev/null 2>"$dir/log$i.txt" &
    pid=$!
    sleep "$moment"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    last=$(tail -n 1 "$dir/trace$i.jsonl" 2>/dev/null || true)
    local mode
    mode=$(grep '"ev":"mode"' "$dir/trace$i.jsonl" 2>/dev/null | tail -n 1 |
      sed 's/.*"to":"\([A-Za-z]*\)".*/\1/' || true)
    local where="frame $(field "$last" frame), game time $(field "$last" t) s, in ${mode:-no mode yet}"
    [ -n "$last" ] || where="before the trace's first line"
    # The game itself opens the store and reads the record: a damaged store or record is said
    # in its log as a warning or an error.
    local check=0 said=""
    "$(exe_of release)" --headless --frames 2 --data-dir "$dir/data" --trace "$dir/check$i.jsonl" \
      >/dev/null 2>"$dir/check$i.txt" || check=$?
    said=$(grep -E '"level":"(warning|error)"' "$dir/check$i.jsonl" | head -n 1 || true)
    after=$(stored_progress "$dir/data")
    local verdict=ok
    local renamed
    renamed=$(ls "$dir/data" | grep -c corrupt || true)
    if [ "$check" -ne 0 ]; then
      verdict="the game did not open the store (exit status $check)"
    elif [ "$renamed" -ne 0 ]; then
      verdict="the store was set aside as damaged ($(ls "$dir/data" | grep corrupt | head -n 1 || true))"
    elif [ -n "$said" ]; then
      verdict="the game said: $said"
    elif ! [[ $after =~ ^[0-9]+\ [0-9.]+\ [0-9]+$ ]]; then
      verdict=$after
    else
      read -r bl bs bc <<<"$before"
      read -r al as ac <<<"$after"
      # The last win in the trace was saved before it was traced: its next level is stored.
      won=$(grep '"name":"GameFinished","success":true' "$dir/trace$i.jsonl" | tail -n 1 |
        sed 's/.*"level":"\([0-9]*\)".*/\1/' || true)
      if [ "$al" -lt "$bl" ] || [ "$ac" -lt "$bc" ] || awk "BEGIN{exit !($as < $bs)}"; then
        verdict="progress went back"
      elif [ -n "$won" ] && [ "$al" -le "$won" ]; then
        verdict="level $won was won before the kill, but the stored level is $al"
      fi
    fi
    printf '  kill %2d at %s s (%s; last win traced: %s): store opens, record parses;' \
      "$i" "$moment" "$where" "${won:-none}"
    printf ' level/best/cleared %s -> %s: %s\n' "$before" "$after" "$verdict"
    if [ "$verdict" = ok ]; then
      ok=$((ok + 1))
      before=$after
    else
      fail "kill $i: $verdict"
    fi
  done
  echo "$ok of $KILLS kills: the store opened, the record parsed and the progress never went back" \
    "(last: level/best/cleared $before)"
}

# ---- input -----------------------------------------------------------------------------------

# A random pointer script of $2 seconds from seed $1 on standard output: taps, drags up or down,
# long presses anywhere, back key presses; some land in fades, on result screens, on the edges.
random_script() {
  awk -v seed="$1" -v seconds="$2" 'BEGIN {
    srand(seed); t = 0.2 + rand()
    printf "# random pointer script, seed %d, %d s\n", seed, seconds
    while (t < seconds - 1) {
      r = rand(); x = rand(); y = rand()
      if (r < 0.35) {            # a tap
        printf "%.3f down %.4f %.4f\n%.3f up\n", t, x, y, t + 0.02 + rand() * 0.2
        t += 0.25
      } else if (r < 0.7) {      # a drag up or down, a few moves
        printf "%.3f down %.4f %.4f\n", t, x, y
        n = 2 + int(rand() * 12); dy = (rand() < 0.5 ? -1 : 1) * rand() * 0.05
        for (i = 1; i <= n; i++) {
          t += 0.03 + rand() * 0.3; y += dy + (rand() - 0.5) * 0.02
          if (y < 0) y = 0; if (y > 1) y = 1
          printf "%.3f move %.4f %.4f\n", t, x, y
        }
        t += 0.02 + rand() * 0.2; printf "%.3f up\n", t
      } else if (r < 0.85) {     # a long press anywhere
        printf "%.3f down %.4f %.4f\n%.3f up\n", t, x, y, t + 0.5 + rand() * 4
        t += 4.6
      } else {                   # the back key
        printf "%.3f back\n", t
      }
      t += rand() * (rand() < 0.2 ? 3 : 0.6)
    }
  }'
}

# Mode changes in trace $1 that the game's mode machine does not make, one a line.
illegal_modes() {
  grep '"ev":"mode"' "$1" | sed 's/.*"from":"\([A-Za-z]*\)","to":"\([A-Za-z]*\)".*/\1>\2/' |
    grep -vxE 'None>Title|Title>Home|Home>Play|Play>EndSuccess|Play>EndFail|EndSuccess>Home|EndFail>Home' ||
    true
}

part_input() {
  local b
  for b in $BUILDS; do need_exe "$b"; done
  local dir="$OUT/input"
  rm -rf "$dir" && mkdir -p "$dir"
  echo "== input: $SCRIPTS random pointer scripts of $SCRIPT_SECONDS s from fresh data ($BUILDS)"
  local i ok=0 runs=0
  for ((i = 1; i <= SCRIPTS; i++)); do
    random_script $((SEED + i)) "$SCRIPT_SECONDS" >"$dir/script$i.txt"
    for b in $BUILDS; do
      local name="$b-$i" status=0
      "$(exe_of "$b")" --headless --input "$dir/script$i.txt" --seconds "$SCRIPT_SECONDS" \
        --seed $((SEED + i)) --data-dir "$dir/data-$name" --trace "$dir/trace-$name.jsonl" \
        >/dev/null 2>"$dir/log-$name.txt" || status=$?
      local t="$dir/trace-$name.jsonl"
      local reports started finished changes illegal events
      reports=$(grep -cE "$SANITIZER_REPORT" "$dir/log-$name.txt" || true)
      started=$(grep -c '"name":"GameStarted"' "$t" || true)
      finished=$(grep -c '"name":"GameFinished"' "$t" || true)
      changes=$(grep -c '"ev":"mode"' "$t" || true)
      illegal=$(illegal_modes "$t" | sort | uniq -c | tr -s ' ' | tr '\n' ',' || true)
      events=$(grep -vc '^#' "$dir/script$i.txt" || true)
      # A play still going when the script's time is up has not failed to end: the run stopped.
      local open=0
      if [ "$started" -gt "$finished" ] &&
        [ "$(grep '"ev":"mode"' "$t" | tail -n 1 | sed 's/.*"to":"\([A-Za-z]*\)".*/\1/')" = Play ]; then
        open=1
      fi
      local verdict=ok
      if [ "$status" -ne 0 ]; then
        verdict="exit status $status"
      elif [ "$reports" -ne 0 ]; then
        verdict="$reports sanitizer reports"
      elif [ $((started - open)) -ne "$finished" ]; then
        verdict="$started plays started, $finished ended"
      elif [ -n "$illegal" ]; then
        verdict="illegal mode changes: $illegal"
      fi
      printf '  script %2d (%s, %d events): exit %d, %d reports, %d plays started, %d ended%s, %d mode changes: %s\n' \
        "$i" "$b" "$events" "$status" "$reports" "$started" "$finished" \
        "$([ "$open" -eq 1 ] && echo ' (one still in play at the end)')" "$changes" "$verdict"
      runs=$((runs + 1))
      if [ "$verdict" = ok ]; then ok=$((ok + 1)); else fail "input script $i ($b): $verdict"; fi
    done
  done
  echo "$ok of $runs runs: no crash, no sanitizer report, every play ended, every mode change legal"
}

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(plays kill input)
for p in "${parts[@]}"; do
  case $p in
    plays) part_plays ;;
    kill) part_kill ;;
    input) part_input ;;
    *) echo "soak: unknown part '$p' (plays, kill, input)" >&2 && exit 2 ;;
  esac
done
if [ "$failures" -gt 0 ]; then
  echo "soak: $failures failures (see above)" >&2
  exit 1
fi
echo "soak: all held"
