#!/usr/bin/env bash
# Runs our story runtime (inkplay) and the inkjs reference on the same compiled
# stories in one run and prints the ratios we hold ourselves to:
#   load of a large story        >= 5x faster than the reference
#   lines continued per second   >= 10x the reference
#   peak memory (RSS)            below the reference, over the long playthrough
#
#   bench/ink/compare.sh [INKPLAY]      (or INKPLAY=path; default build/release/tools/inkplay/inkplay)
# Knobs: KNOTS (story size, 3000), STEPS (playthrough length, 100000), LOADS (loads averaged, 5),
#        WORK (scratch folder, build/ink-bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

inkplay="${1:-${INKPLAY:-build/release/tools/inkplay/inkplay}}"
knots="${KNOTS:-3000}"
steps="${STEPS:-100000}"
loads="${LOADS:-5}"
work="${WORK:-build/ink-bench}"
reference=(node tools/ink-reference.js)

if [ ! -x "$inkplay" ]; then
  echo "compare: no inkplay at '$inkplay' (build the inkplay target or pass its path)" >&2
  exit 2
fi
[ -x /usr/bin/time ] || { echo "compare: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
mkdir -p "$work"

# The large story is regenerated only when the generator or its size changes.
story_ink="$work/large-$knots.ink"
story_json="$work/large-$knots.json"
if [ ! -f "$story_json" ] || [ bench/ink/make-large-story.js -nt "$story_json" ]; then
  echo "compare: generating and compiling a story of $knots knots..."
  node bench/ink/make-large-story.js "$story_ink" --knots "$knots"
  node tools/ink-compile.js "$story_ink" "$story_json"
fi
echo "story: $story_json ($(wc -c <"$story_json") bytes), playthrough: $steps steps, policy cycle"

# Runs a player with --stats and /usr/bin/time; prints "statsJSON peakKiB".
measure() {
  local stats="$work/stats.txt" rss="$work/rss.txt"
  /usr/bin/time -f %M -o "$rss" "$@" --quiet --stats 2>"$stats" >/dev/null || {
    echo "compare: '$*' failed:" >&2; cat "$stats" >&2; exit 1; }
  echo "$(grep '^{' "$stats" | tail -1) $(tail -1 "$rss")"
}

ours_load=$(measure "$inkplay" "$story_json" --max-steps 0 --repeat-load "$loads")
ref_load=$(measure "${reference[@]}" "$story_json" --max-steps 0 --repeat-load "$loads")
ours_play=$(measure "$inkplay" "$story_json" --policy cycle --max-steps "$steps")
ref_play=$(measure "${reference[@]}" "$story_json" --policy cycle --max-steps "$steps")

# A speed figure means nothing if the two runtimes do not play the same story.
same="same"
if ! node tests/ink/corpus/compare-transcripts.js "$inkplay" "$story_json" --policy cycle --max-steps 5000 >"$work/compare.txt"; then
  same="DIFFERENT (see $work/compare.txt)"
fi

node - "$ours_load" "$ref_load" "$ours_play" "$ref_play" "$same" <<'EOF'
const [oursLoad, refLoad, oursPlay, refPlay, same] = process.argv.slice(2);
const parse = (text) => {
  const at = text.lastIndexOf(' ');
  return { stats: JSON.parse(text.slice(0, at)), peakKiB: Number(text.slice(at + 1)) };
};
const ol = parse(oursLoad), rl = parse(refLoad), op = parse(oursPlay), rp = parse(refPlay);
const rate = (run) => run.stats.lines / (run.stats.playMs / 1000);
const loadRatio = rl.stats.loadMs / ol.stats.loadMs;
const speedRatio = rate(op) / rate(rp);
// Peak memory of one load and the long playthrough; repeated loads would only measure the garbage collector.
const oursPeak = op.peakKiB, refPeak = rp.peakKiB;
const memoryRatio = oursPeak / refPeak;
const verdict = (ok) => (ok ? 'meets target' : 'MISSES target');
const f = (x, d = 1) => x.toFixed(d);
console.log(`transcripts (first 5000 steps): ${same}`);
if (op.stats.lines !== rp.stats.lines) console.log(`note: lines continued differ: inkplay ${op.stats.lines}, reference ${rp.stats.lines}`);
console.log('');
console.log('                       inkplay      reference     ratio');
console.log(`load (ms, mean)     ${f(ol.stats.loadMs, 2).padStart(10)} ${f(rl.stats.loadMs, 2).padStart(14)} ${f(loadRatio).padStart(8)}x faster  (>= 5x: ${verdict(loadRatio >= 5)})`);
console.log(`lines per second    ${f(rate(op), 0).padStart(10)} ${f(rate(rp), 0).padStart(14)} ${f(speedRatio).padStart(8)}x         (>= 10x: ${verdict(speedRatio >= 10)})`);
console.log(`peak memory (KiB)   ${String(oursPeak).padStart(10)} ${String(refPeak).padStart(14)} ${f(memoryRatio, 2).padStart(8)}x         (< 1x: ${verdict(memoryRatio < 1)})`);
EOF
