#!/usr/bin/env bash
# Runs our story runtime (inkplay) and the inkjs reference on the same compiled
# stories, one kind of story after another, and prints for each: load time, lines
# continued per second, knots per second (variable-heavy kind: one line a knot) and
# peak memory (RSS) of the playthrough, with the ratio to the reference.
#   large-N    bench/ink/make-large-story.js, N knots, played with the cycle policy
#   variables  bench/ink/make-variable-story.js, played to its end, first choice
#   choices    bench/ink/make-choice-story.js, eight choices a knot, to its end
#
#   bench/ink/compare.sh [INKPLAY]      (or INKPLAY=path; default build/release/tools/inkplay/inkplay)
# Knobs: LARGE_KNOTS (sizes of the large story, "50 400 2000"), STEPS (its playthrough
#        length, 100000), VAR_KNOTS (400), VAR_ROUNDS (20), CHOICE_KNOTS (2000),
#        LOADS (loads averaged, 5), KINDS (which kinds, all), WORK (scratch, build/ink-bench),
#        RUNS (playthroughs of each runtime, taken in turn, 1): on a shared, busy machine
#        the median ratio is printed with the lowest and highest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

inkplay="${1:-${INKPLAY:-build/release/tools/inkplay/inkplay}}"
large_knots="${LARGE_KNOTS:-50 400 2000}"
steps="${STEPS:-100000}"
var_knots="${VAR_KNOTS:-400}"
var_rounds="${VAR_ROUNDS:-20}"
choice_knots="${CHOICE_KNOTS:-2000}"
loads="${LOADS:-5}"
runs="${RUNS:-1}"
work="${WORK:-build/ink-bench}"
reference=(node tools/ink-reference.js)

if [ ! -x "$inkplay" ]; then
  echo "compare: no inkplay at '$inkplay' (build the inkplay target or pass its path)" >&2
  exit 2
fi
[ -x /usr/bin/time ] || { echo "compare: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
mkdir -p "$work"

# Writes NAME.json with GENERATOR ARGS..., again only when the generator changed.
generate() {
  local name="$1" generator="$2"
  shift 2
  local ink="$work/$name.ink" json="$work/$name.json"
  if [ ! -f "$json" ] || [ "$generator" -nt "$json" ]; then
    node "$generator" "$ink" "$@"
    node tools/ink-compile.js "$ink" "$json" >/dev/null
  fi
}

# Runs a player with --stats and /usr/bin/time; prints "statsJSON peakKiB".
measure() {
  local stats="$work/stats.txt" rss="$work/rss.txt"
  /usr/bin/time -f %M -o "$rss" "$@" --quiet --stats 2>"$stats" >/dev/null || {
    echo "compare: '$*' failed:" >&2; cat "$stats" >&2; exit 1; }
  echo "$(grep '^{' "$stats" | tail -1) $(tail -1 "$rss")"
}

# One kind: NAME, then the play options.
compare() {
  local name="$1"
  shift
  local json="$work/$name.json"
  local ours_load ref_load ours_play ref_play same="same"
  ours_load=$(measure "$inkplay" "$json" --max-steps 0 --repeat-load "$loads")
  ref_load=$(measure "${reference[@]}" "$json" --max-steps 0 --repeat-load "$loads")
  local ours_play="" ref_play="" run
  for ((run = 0; run < runs; ++run)); do
    ours_play+="$(measure "$inkplay" "$json" "$@")"$'\n'
    ref_play+="$(measure "${reference[@]}" "$json" "$@")"$'\n'
  done
  # A speed figure means nothing if the two runtimes do not play the same story.
  if ! node tests/ink/corpus/compare-transcripts.js "$inkplay" "$json" "$@" --max-steps 5000 >"$work/compare-$name.txt"; then
    same="DIFFERENT (see $work/compare-$name.txt)"
  fi
  node - "$name" "$(wc -c <"$json")" "$ours_load" "$ref_load" "$ours_play" "$ref_play" "$same" <<'JS'
const [name, bytes, oursLoad, refLoad, oursPlay, refPlay, same] = process.argv.slice(2);
const parse = (text) => {
  const at = text.lastIndexOf(' ');
  return { stats: JSON.parse(text.slice(0, at)), peakKiB: Number(text.slice(at + 1)) };
};
const ol = parse(oursLoad), rl = parse(refLoad);
const oursRuns = oursPlay.trim().split('\n').map(parse), refRuns = refPlay.trim().split('\n').map(parse);
const op = oursRuns[0], rp = refRuns[0];
const rate = (run) => run.stats.lines / (run.stats.playMs / 1000);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
// Each run's ratio pairs it with the reference run taken just after it.
const ratios = oursRuns.map((run, i) => rate(run) / rate(refRuns[i]));
const f = (x, d = 1) => x.toFixed(d);
const row = (label, ours, ref, ratio, unit) =>
  console.log(`  ${label.padEnd(18)} ${ours.padStart(12)} ${ref.padStart(14)} ${ratio.padStart(9)}${unit}`);
console.log(`${name}: ${(Number(bytes) / 1e6).toFixed(2)} MB of JSON, ${op.stats.lines} lines; transcripts (first 5000 steps): ${same}`);
if (op.stats.lines !== rp.stats.lines) console.log(`  note: lines continued differ: inkplay ${op.stats.lines}, reference ${rp.stats.lines}`);
console.log('                          inkplay      reference     ratio');
row('load (ms, mean)', f(ol.stats.loadMs, 2), f(rl.stats.loadMs, 2), f(rl.stats.loadMs / ol.stats.loadMs), 'x faster');
const spread = ratios.length > 1 ? `x (median of ${ratios.length}, ${f(Math.min(...ratios))}-${f(Math.max(...ratios))})` : 'x';
const oursRate = median(oursRuns.map(rate)), refRate = median(refRuns.map(rate));
row('lines per second', f(oursRate, 0), f(refRate, 0), f(median(ratios)), spread);
if (name === 'variables') row('knots per second', f(oursRate, 0), f(refRate, 0), f(median(ratios)), spread);
row('peak memory (KiB)', String(op.peakKiB), String(rp.peakKiB), f(op.peakKiB / rp.peakKiB, 2), 'x');
JS
}

kinds="${KINDS:-large variables choices}"
for kind in $kinds; do
  case "$kind" in
    large)
      for n in $large_knots; do
        generate "large-$n" bench/ink/make-large-story.js --knots "$n"
        compare "large-$n" --policy cycle --max-steps "$steps"
      done ;;
    variables)
      generate variables bench/ink/make-variable-story.js --knots "$var_knots" --rounds "$var_rounds"
      compare variables --policy first --max-steps 100000000 ;;
    choices)
      generate choices bench/ink/make-choice-story.js --knots "$choice_knots"
      compare choices --policy first --max-steps 100000000 ;;
    *) echo "compare: unknown kind '$kind'" >&2; exit 2 ;;
  esac
done
