#!/usr/bin/env node
// Runs one story through inkplay and through the inkjs reference player with the
// same arguments and compares the transcripts object by object (parsed, so key
// order and number spelling do not matter). Prints the first difference.
//
//   node compare-transcripts.js PLAYER STORY.json [player options...]
//   node compare-transcripts.js PLAYER --batch MANIFEST
//
// PLAYER is the inkplay executable; a .js path is run with node, so the reference
// can be compared against itself. A manifest has one run a line, tab-separated:
// NAME, STORY.json, then the player options; the batch plays the reference in this
// process (one start of Node.js and inkjs for the whole corpus) and names every
// run that differs.
'use strict';

const fs = require('fs');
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

// Returns the report lines of one comparison and whether the transcripts match.
function Compare(expected, actual, args) {
  for (const result of [expected, actual]) {
    if (result.failure) return { same: false, lines: [`FAIL ${result.failure}`] };
  }
  const count = Math.max(expected.objects.length, actual.objects.length);
  for (let i = 0; i < count; ++i) {
    const a = i < expected.objects.length ? Canonical(expected.objects[i]) : null;
    const b = i < actual.objects.length ? Canonical(actual.objects[i]) : null;
    if (a === b) continue;
    const lines = [`FAIL transcripts differ at object ${i + 1} (${actual.label} ${args.join(' ')})`];
    for (let j = Math.max(0, i - kContext); j < i; ++j) lines.push(`  same      ${Show(expected.objects, j)}`);
    lines.push(`  reference ${Show(expected.objects, i)}`);
    lines.push(`  candidate ${Show(actual.objects, i)}`);
    if (actual.stderr) lines.push(`${actual.label} stderr:\n${actual.stderr}`);
    return { same: false, lines };
  }
  return { same: true, lines: [`same transcript: ${count} objects (${args.join(' ')})`] };
}

function ReferenceInProcess(args) {
  try {
    return { label: 'ink-reference.js', objects: require(kReference).TranscribeArgs(args) };
  } catch (e) {
    return { label: 'ink-reference.js', failure: `the reference failed: ${e && e.stack ? e.stack : e}` };
  }
}

function Batch(player, manifest) {
  const runs = fs.readFileSync(manifest, 'utf8').split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  let failed = 0;
  for (const [name, ...args] of runs) {
    const result = Compare(ReferenceInProcess(args), Run(player, args), args);
    if (result.same) {
      console.log(`ok   ${name}: ${result.lines[0]}`);
      continue;
    }
    ++failed;
    console.log(`FAIL ${name}`);
    for (const line of result.lines) console.log(`  ${line}`);
  }
  console.log(`${runs.length - failed} passed, ${failed} failed`);
  return failed === 0 && runs.length > 0;
}

function Main() {
  const [player, story, ...options] = process.argv.slice(2);
  if (!player || !story || (story === '--batch' && options.length !== 1)) {
    process.stderr.write('usage: compare-transcripts.js PLAYER STORY.json [player options...]\n' +
      '       compare-transcripts.js PLAYER --batch MANIFEST\n');
    process.exit(2);
  }
  if (story === '--batch') process.exit(Batch(player, options[0]) ? 0 : 1);
  const args = [story, ...options];
  const result = Compare(Run(kReference, args), Run(player, args), args);
  for (const line of result.lines) console.log(line);
  process.exit(result.same ? 0 : 1);
}

Main();
