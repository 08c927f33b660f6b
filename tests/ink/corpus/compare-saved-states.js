#!/usr/bin/env node
// Saved states against the inkjs reference, story by story: a state saved by
// either runtime at a line or a choice point loads into the other, which plays
// on to the very transcript the unbroken reference run gives. Also our runtime
// saving and reloading at every line and choice point must change nothing.
//
//   node compare-saved-states.js INKPLAY STORY.json...
//
// Each story plays with the cycle choice policy; every problem is named.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

const kReference = path.resolve(__dirname, '../../../tools/ink-reference.js');
const kMostSavePoints = 6;
const kStoriesAtOnce = Math.max(1, Math.min(4, os.cpus().length));

// The player's transcript; each story's runs follow one another, the stories run side by side.
function Run(player, args) {
  const isScript = player.endsWith('.js');
  return new Promise((resolve, reject) => {
    execFile(isScript ? process.execPath : player, isScript ? [player, ...args] : args,
      { encoding: 'utf8', timeout: 120000, maxBuffer: 1 << 28 }, (error, stdout, stderr) => {
        if (error) reject(new Error(`${path.basename(player)} ${args.join(' ')} failed: ${error.message} ${stderr}`));
        else resolve(stdout.split('\n').filter((line) => line !== '').map((line) => JSON.parse(line)));
      });
  });
}

const Same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Where two transcripts part, or '' when they do not.
function Difference(expected, actual) {
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i) {
    if (!Same(expected[i], actual[i])) {
      return `object ${i + 1}: reference ${JSON.stringify(expected[i])}, got ${JSON.stringify(actual[i])}`;
    }
  }
  return '';
}

// The problems with one story's saved states.
async function CheckStory(inkplay, story, index, dir) {
  const options = ['--policy', 'cycle'];
  const problems = [];
  try {
    const unbroken = await Run(kReference, [story, ...options]);
    const roundTrip = Difference(unbroken, await Run(inkplay, [story, ...options, '--round-trip']));
    if (roundTrip) problems.push(`saving and reloading at every step: ${roundTrip}`);

    // Save points spread over the lines and choice points, the first and last included.
    const candidates = [];
    unbroken.forEach((o, i) => {
      if ('text' in o || 'choices' in o) candidates.push(i + 1);
    });
    const points = new Set();
    const count = Math.min(kMostSavePoints, candidates.length);
    for (let k = 0; k < count; ++k) points.add(candidates[Math.round((k * (candidates.length - 1)) / Math.max(1, count - 1))]);

    for (const point of points) {
      // A resumed player shows the choice point it was saved at again, then goes on.
      const tail = unbroken.slice('choices' in unbroken[point - 1] ? point - 1 : point);
      const truncated = tail.length > 0 && 'truncated' in tail[tail.length - 1];
      const resume = ['--choices', tail.filter((o) => 'choose' in o).map((o) => o.choose).join(','),
        '--max-steps', String(truncated ? tail.length - 1 : tail.length + 10)];
      for (const [saver, loader, label] of [[kReference, inkplay, 'inkjs to ours'], [inkplay, kReference, 'ours to inkjs']]) {
        const file = path.join(dir, `state-${index}.json`);
        fs.rmSync(file, { force: true });
        await Run(saver, [story, ...options, '--save-state', file, '--save-after', String(point)]);
        const difference = Difference(tail, await Run(loader, [story, '--load-state', file, ...resume]));
        if (difference) problems.push(`${label}, saved after object ${point}: ${difference}`);
      }
    }
    if (points.size === 0) problems.push('the story has no line to save after');
  } catch (e) {
    problems.push(e.message);
  }
  return problems;
}

async function Main() {
  const [inkplay, ...stories] = process.argv.slice(2);
  if (!inkplay || stories.length === 0) {
    process.stderr.write('usage: compare-saved-states.js INKPLAY STORY.json...\n');
    process.exit(2);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ink-states-'));
  const results = new Array(stories.length);
  let next = 0;
  const worker = async () => {
    while (next < stories.length) {
      const index = next++;
      results[index] = await CheckStory(inkplay, stories[index], index, dir);
    }
  };
  let failed = 0;
  try {
    await Promise.all(Array.from({ length: kStoriesAtOnce }, worker));
    stories.forEach((story, i) => {
      if (results[i].length > 0) ++failed;
      console.log(`${results[i].length ? 'FAIL' : 'ok  '} ${path.basename(story)}`);
      for (const problem of results[i]) console.log(`  ${problem}`);
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  process.exit(failed === 0 ? 0 : 1);
}

Main();
