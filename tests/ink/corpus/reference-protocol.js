#!/usr/bin/env node
// Pins the transcript protocol of tools/ink-reference.js, which every corpus
// comparison trusts: choice policies, the step budget, out-of-range choices,
// seeds, and that the comparison notices a wrong or short transcript.
//
//   node reference-protocol.js CORPUS_JSON_DIR
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const kReference = path.resolve(__dirname, '../../../tools/ink-reference.js');
const kCompare = path.join(__dirname, 'compare-transcripts.js');
const jsonDir = process.argv[2];

function Play(story, ...args) {
  const run = spawnSync(process.execPath, [kReference, path.join(jsonDir, `${story}.json`), ...args], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`reference exited ${run.status}: ${run.stderr}`);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

const Same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const Last = (objects) => objects[objects.length - 1];
const Chosen = (objects) => objects.filter((o) => 'choose' in o).map((o) => o.choose);

// Each case: a name and a check returning an error text, or '' when it holds.
const cases = [
  ['a plain story ends', () => {
    const t = Play('hello');
    return Same(t, [{ text: 'Hello, world.\n', tags: [] }, { end: true }]) ? '' : JSON.stringify(t);
  }],
  ['first policy picks 0 at every choice point', () => {
    const c = Chosen(Play('weave-nested'));
    return c.length > 1 && c.every((i) => i === 0) ? '' : `chose ${c}`;
  }],
  ['cycle policy picks k mod the choice count at point k', () => {
    const t = Play('weave-nested', '--policy', 'cycle');
    let k = 0;
    for (let i = 0; i < t.length; ++i) {
      if (!('choices' in t[i])) continue;
      ++k;
      if (!Same(t[i + 1], { choose: k % t[i].choices.length })) return `point ${k}: ${JSON.stringify(t[i + 1])}`;
    }
    return k >= 2 ? '' : 'too few choice points';
  }],
  ['--choices entries come first, then the policy', () => {
    const c = Chosen(Play('weave-nested', '--choices', '2', '--policy', 'cycle'));
    return c[0] === 2 && c[1] === 2 % 2 ? '' : `chose ${c}`;
  }],
  ['an index outside the list stops with an error after the choices', () => {
    for (const index of ['9', '-1']) {
      const t = Play('weave-nested', '--choices', index);
      if (!('choices' in t[t.length - 2]) || !Same(Last(t), { error: 'choice index out of range' })) return `${index}: ${JSON.stringify(t.slice(-2))}`;
    }
    return '';
  }],
  ['the step budget truncates after exactly that many objects', () => {
    for (const [steps, count] of [['0', 0], ['1', 1], ['25', 25]]) {
      const t = Play('runaway-loop', '--max-steps', steps);
      if (t.length !== count + 1 || !Same(Last(t), { truncated: true })) return `--max-steps ${steps}: ${t.length} objects`;
    }
    const t = Play('runaway-loop');
    return t.length === 2001 && Same(Last(t), { truncated: true }) ? '' : `default budget: ${t.length} objects`;
  }],
  ['the seed decides the random numbers, and only the seed', () => {
    const a = Play('random', '--seed', '5');
    if (!Same(a, Play('random', '--seed', '5'))) return 'same seed, different transcripts';
    if (Same(a, Play('random', '--seed', '6'))) return 'different seeds, same transcript';
    return Same(Play('random'), Play('random', '--seed', '0')) ? '' : 'default seed is not 0';
  }],
  ['runtime errors end the transcript with the message', () => {
    const t = Last(Play('error-divert-variable'));
    return typeof t.error === 'string' && t.error.includes("didn't contain a divert target") ? '' : JSON.stringify(t);
  }],
  ['--quiet prints nothing and --stats reports the run', () => {
    const run = spawnSync(process.execPath, [kReference, path.join(jsonDir, 'festival-day.json'), '--quiet', '--stats', '--repeat-load', '2'], { encoding: 'utf8' });
    const stats = JSON.parse(run.stderr.trim());
    const full = Play('festival-day');
    if (run.stdout !== '') return 'quiet run printed a transcript';
    if (stats.steps !== full.length) return `steps ${stats.steps}, transcript has ${full.length}`;
    if (stats.lines !== full.filter((o) => 'text' in o).length) return `lines ${stats.lines}`;
    return stats.loadMs >= 0 && stats.playMs >= 0 ? '' : JSON.stringify(stats);
  }],
  ['the comparison fails on a changed line and on missing lines', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ink-protocol-'));
    const fake = path.join(dir, 'fake.js');
    const story = path.join(jsonDir, 'festival-day.json');
    const results = [];
    for (const change of ["o.text = o.text.replace('sweep', 'mop')", 'if (i > 3) return null']) {
      fs.writeFileSync(fake, `const { spawnSync } = require('child_process');
const run = spawnSync(process.execPath, [${JSON.stringify(kReference)}, ...process.argv.slice(2)], { encoding: 'utf8' });
const out = run.stdout.trim().split('\\n').map((line, i) => { const o = JSON.parse(line); if ('text' in o) { ${change}; } return o; });
process.stdout.write(out.filter((o) => o !== null).map((o) => JSON.stringify(o)).join('\\n') + '\\n');
`);
      results.push(spawnSync(process.execPath, [kCompare, fake, story], { encoding: 'utf8' }).status);
    }
    results.push(spawnSync(process.execPath, [kCompare, kReference, story], { encoding: 'utf8' }).status);
    fs.rmSync(dir, { recursive: true, force: true });
    return Same(results, [1, 1, 0]) ? '' : `exit codes ${results}`;
  }],
];

let failed = 0;
for (const [name, check] of cases) {
  let problem;
  try {
    problem = check();
  } catch (e) {
    problem = e.message;
  }
  if (problem) ++failed;
  console.log(`${problem ? 'FAIL' : 'ok  '} ${name}${problem ? `: ${problem}` : ''}`);
}
process.exit(failed === 0 ? 0 : 1);
