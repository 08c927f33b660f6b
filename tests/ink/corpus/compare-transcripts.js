#!/usr/bin/env node
// Runs one story through inkplay and through the inkjs reference player with the
// same arguments and compares the transcripts object by object (parsed, so key
// order and number spelling do not matter). Prints the first difference.
//
//   node compare-transcripts.js PLAYER STORY.json [player options...]
//
// PLAYER is the inkplay executable; a .js path is run with node, so the reference
// can be compared against itself.
'use strict';

const path = require('path');
const { spawnSync } = require('child_process');

const kReference = path.resolve(__dirname, '../../../tools/ink-reference.js');
const kTimeoutMs = 120000;
const kContext = 3;

function Run(player, args) {
  const isScript = player.endsWith('.js');
  const command = isScript ? process.execPath : player;
  const fullArgs = isScript ? [player, ...args] : args;
  const run = spawnSync(command, fullArgs, { encoding: 'utf8', timeout: kTimeoutMs, maxBuffer: 1 << 28 });
  const label = path.basename(player);
  if (run.error) return { label, failure: `${label} did not run: ${run.error.message}` };
  if (run.signal) return { label, failure: `${label} was killed by ${run.signal}\n${run.stderr}` };
  // 0 and 1 are both transcripts (a player may flag a story error in its code); 2+ is misuse.
  if (run.status > 1) return { label, failure: `${label} exited ${run.status}\n${run.stderr}` };
  const objects = [];
  const lines = run.stdout.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  for (let i = 0; i < lines.length; ++i) {
    try {
      objects.push(JSON.parse(lines[i]));
    } catch (e) {
      return { label, failure: `${label} line ${i + 1} is not JSON: ${lines[i]}` };
    }
  }
  return { label, objects, stderr: run.stderr };
}

// Sorted keys make deep equality a string comparison.
function Canonical(value) {
  if (Array.isArray(value)) return `[${value.map(Canonical).join(',')}]`;
  if (value !== null && typeof value === 'object') {
    return `{${Object.keys(value).sort().map((key) => `${JSON.stringify(key)}:${Canonical(value[key])}`).join(',')}}`;
  }
  return JSON.stringify(value);
}

function Show(objects, index) {
  return index < objects.length ? JSON.stringify(objects[index]) : '(nothing: transcript ended)';
}

function Main() {
  const [player, story, ...options] = process.argv.slice(2);
  if (!player || !story) {
    process.stderr.write('usage: compare-transcripts.js PLAYER STORY.json [player options...]\n');
    process.exit(2);
  }
  const args = [story, ...options];
  const expected = Run(kReference, args);
  const actual = Run(player, args);
  for (const result of [expected, actual]) {
    if (result.failure) {
      console.log(`FAIL ${result.failure}`);
      process.exit(1);
    }
  }
  const count = Math.max(expected.objects.length, actual.objects.length);
  for (let i = 0; i < count; ++i) {
    const a = i < expected.objects.length ? Canonical(expected.objects[i]) : null;
    const b = i < actual.objects.length ? Canonical(actual.objects[i]) : null;
    if (a === b) continue;
    console.log(`FAIL transcripts differ at object ${i + 1} (${actual.label} ${args.join(' ')})`);
    for (let j = Math.max(0, i - kContext); j < i; ++j) console.log(`  same      ${Show(expected.objects, j)}`);
    console.log(`  reference ${Show(expected.objects, i)}`);
    console.log(`  candidate ${Show(actual.objects, i)}`);
    if (actual.stderr) console.log(`${actual.label} stderr:\n${actual.stderr}`);
    process.exit(1);
  }
  console.log(`same transcript: ${count} objects (${args.join(' ')})`);
}

Main();
