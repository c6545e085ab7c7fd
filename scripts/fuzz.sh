#!/usr/bin/env bash
# Runs the fuzz targets built into BIN (build/fuzz/bin) over their seed corpora (fuzz/corpus/NAME)
# with their dictionaries (fuzz/dict/NAME.dict).
#
#   scripts/fuzz.sh BIN            each target once over its seed corpus
#   scripts/fuzz.sh BIN SECONDS    each target SECONDS long, then its executions and coverage
#
# FUZZ_JOBS=N fuzzes each target in N processes at once (sharing one corpus); FUZZ_TARGETS picks
# targets by name ("level-file sound-file"). New inputs found go to build/fuzz/corpus/NAME, never
# into the seed corpus. Any crash, sanitizer report, leak, timeout or out-of-memory fails the run,
# naming the target and the input written for it (build/fuzz/crashes/), except a timeout in a
# target of FUZZ_TIMEOUTS_KNOWN (default sound-file: libsndfile's sf_open can spin on some damaged
# WAV headers, outside our code), which fuzzes in fork mode past its timeouts and says how many.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bin=${1:?usage: scripts/fuzz.sh BIN [SECONDS]}
bin=$(cd "$bin" 2>/dev/null && pwd) || { echo "fuzz: no fuzz targets at $1 (make fuzz builds them)" >&2; exit 1; }
seconds=${2:-}
jobs=${FUZZ_JOBS:-1}
targets=${FUZZ_TARGETS:-level-file localization pointer-script user-record sound-file preference-store}
known_timeouts=" ${FUZZ_TIMEOUTS_KNOWN-sound-file} "
out=$root/build/fuzz
mkdir -p "$out/corpus" "$out/crashes" "$out/logs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# A log's last status line ("#N ... cov: C ft: F corp: K ...") and one of its figures.
status() { grep -aE '^#[0-9]+' "$1" | tail -n 1 || true; }
figure() { sed -n "s/.* $1: \([0-9]*\).*/\1/p" <<<"$2"; }

failed=0
for name in $targets; do
  exe=$bin/$name-fuzz
  seeds=$root/fuzz/corpus/$name
  dict=$root/fuzz/dict/$name.dict
  log=$out/logs/$name${seconds:+.fuzz}.log
  if [ ! -x "$exe" ]; then
    echo "fuzz: $name: no target at $exe (make fuzz builds it)" >&2
    exit 1
  fi
  if [ ! -d "$seeds" ]; then
    echo "fuzz: $name: no seed corpus at $seeds" >&2
    exit 1
  fi
  flags=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         "-artifact_prefix=$out/crashes/$name-")
  [ -f "$dict" ] && flags+=("-dict=$dict")
  jobdir=$out/logs/$name.jobs
  rc=0
  if [ -z "$seconds" ]; then
    # Every seed once: -runs=0 stops after the corpus has been read and run.
    "$exe" "${flags[@]}" -runs=0 "$seeds" >"$log" 2>&1 || rc=$?
  else
    work=$out/corpus/$name
    mkdir -p "$work"
    if [[ $known_timeouts == *" $name "* ]]; then
      # Fork mode: a timed-out input is kept in build/fuzz/crashes and fuzzing goes on.
      "$exe" "${flags[@]}" "-max_total_time=$seconds" "-fork=$jobs" -ignore_timeouts=1 \
        "$work" "$seeds" >"$log" 2>&1 || rc=$?
      [ "$rc" -eq 70 ] && rc=0  # libFuzzer's exit code for a timeout, here ignored
    elif [ "$jobs" -gt 1 ]; then
      # Each job writes fuzz-N.log in its folder; all of them grow the one corpus.
      rm -rf "$jobdir"
      mkdir -p "$jobdir"
      (cd "$jobdir" && "$exe" "${flags[@]}" "-max_total_time=$seconds" "-jobs=$jobs" \
        "-workers=$jobs" "$work" "$seeds" >"$log" 2>&1) || rc=$?
      cat "$jobdir"/fuzz-*.log >>"$log" 2>/dev/null || true
    else
      "$exe" "${flags[@]}" "-max_total_time=$seconds" "$work" "$seeds" >"$log" 2>&1 || rc=$?
    fi
  fi
  crash=$(sed -n "s/.*Test unit written to \(.*\)/\1/p" "$log" | grep -v '/[a-z-]*-timeout-' | tail -n 1 || true)
  if [ "$rc" -ne 0 ] || [ -n "$crash" ] ||
     grep -aqE '^==[0-9]+==ERROR|^SUMMARY: (Address|Undefined|Leak)Sanitizer|runtime error:' "$log"; then
    echo "fuzz: $name FAILED (exit $rc)${crash:+; input: $crash}; log: $log" >&2
    grep -aE 'ERROR|runtime error|SUMMARY|deadly signal|timeout|out-of-memory' "$log" | head -n 5 >&2 || true
    failed=1
    continue
  fi

  if [ -z "$seconds" ]; then
    line=$(status "$log")
    echo "fuzz: $name: $(find "$seeds" -type f | wc -l) seeds run, cov $(figure cov "$line") ft $(figure ft "$line")"
    continue
  fi
  # Executions summed over the jobs; coverage is the whole corpus's, read back once.
  execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  timeouts=""
  if [[ $known_timeouts == *" $name "* ]]; then
    # Fork mode prints no final stats: its last status line counts executions and timeouts.
    last=$(status "$log")
    execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
    t=$(sed -n 's|.*oom/timeout/crash: [0-9]*/\([0-9]*\)/.*|\1|p' <<<"$last")
    [ "${t:-0}" -gt 0 ] && timeouts=", $t timeout(s) inside libsndfile kept in $out/crashes"
  fi
  "$exe" -runs=0 "$work" "$seeds" >"$out/logs/$name.cov.log" 2>&1 || true
  line=$(status "$out/logs/$name.cov.log")
  echo "fuzz: $name: $execs executions in $seconds s ($jobs job(s)), cov $(figure cov "$line") ft $(figure ft "$line"), corpus $(figure corp "$line")$timeouts"
done
exit $failed
