# Shared by scripts/fuzz-ink and scripts/fuzz-content (sourced, not run).
#
# fuzz_parse_args NAME RUNS "$@"   sets mode (gate or open), seconds and the gate's runs
# fuzz_run BINARY WORK        runs libFuzzer on WORK/corpus as the mode says
#
# The gate is what scripts/test runs: the seed corpus alone, copied afresh, a
# fixed seed and a fixed number of runs, so it finds the same thing on every
# machine or nothing; its per-input time limit is wide, for a slow 2-core box.
# The open mode fuzzes for SECONDS from a random seed and keeps the grown corpus.

fuzz_parse_args() {
  local name="$1" gate_runs="$2"; shift 2
  mode=open; seconds=30; runs="${FUZZ_GATE_RUNS:-$gate_runs}"
  case "${1:-}" in
    --gate) mode=gate ;;
    "") ;;
    *) [[ "$1" =~ ^[0-9]+$ ]] || { echo "usage: scripts/$name [SECONDS | --gate]" >&2; exit 2; }
       seconds="$1" ;;
  esac
}

fuzz_build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
}

fuzz_run() {
  local binary="$1" work="$2"
  local common=(-rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/artifacts/" -print_final_stats=1)
  if [ "$mode" = gate ]; then
    echo "$(basename "$binary"): gate, $runs runs from the seed corpus, seed 1"
    # Addresses drawn afresh at each start would change the order of what is
    # kept by address, and with it the coverage: run without that.
    local fixed=()
    setarch "$(uname -m)" -R true 2>/dev/null && fixed=(setarch "$(uname -m)" -R)
    "${fixed[@]}" "$binary" "$work/corpus" -seed=1 -runs="$runs" -timeout=120 "${common[@]}"
  else
    echo "$(basename "$binary"): $seconds s"
    # Sanitizers and coverage slow the code about 16 times: 30 s here is about
    # 2 s of a release build for all of an input's calls, each bounded to well
    # under a second by the story runtime's step budget.
    "$binary" "$work/corpus" -max_total_time="$seconds" -timeout=30 "${common[@]}"
  fi
}

# The corpus folder: a fresh copy of the seeds for the gate, the kept one otherwise.
fuzz_corpus() {
  local work="$1"
  if [ "$mode" = gate ]; then
    rm -rf "$work/gate"
    work="$work/gate"
  fi
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "$work"
}
