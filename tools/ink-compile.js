#!/usr/bin/env node
// Build step for one story: runs the pinned inkjs compiler and, on success, writes a
// depfile naming every INCLUDEd .ink so the build recompiles when any of them changes.
//
//   node tools/ink-compile.js STORY.ink OUT.json [DEPFILE]
//
// Exits 1 with the compiler's messages when the story does not compile; no stale
// OUT.json is left behind for the game to load.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

function Fail(message) {
  process.stderr.write(`ink-compile: ${message}\n`);
  process.exit(1);
}

// INCLUDE paths are taken relative to the top story's folder, at any depth.
function CollectIncludes(storyPath) {
  const root = path.dirname(storyPath);
  const seen = new Set();
  const pending = [storyPath];
  const found = [];
  while (pending.length > 0) {
    const file = pending.pop();
    let text;
    try {
      text = fs.readFileSync(file, 'utf8');
    } catch (e) {
      continue; // the compiler has already reported a missing include
    }
    for (const line of text.split(/\r?\n/)) {
      const match = /^\s*INCLUDE\s+(.+?)\s*$/.exec(line);
      if (!match) continue;
      const included = path.resolve(root, match[1]);
      if (seen.has(included)) continue;
      seen.add(included);
      found.push(included);
      pending.push(included);
    }
  }
  return found;
}

function EscapeForDepfile(file) {
  return file.replace(/([ #$\\])/g, '\\$1');
}

function Main() {
  const [story, output, depfile] = process.argv.slice(2);
  if (!story || !output) Fail('usage: ink-compile.js STORY.ink OUT.json [DEPFILE]');
  const storyPath = path.resolve(story);
  const outputPath = path.resolve(output);
  // The package exports no path to its command line, so take it from the install.
  const compiler = path.join(__dirname, '..', 'node_modules', 'inkjs', 'bin', 'inkjs-compiler.js');
  if (!fs.existsSync(compiler)) Fail(`no ink compiler at ${compiler}; run scripts/setup`);

  fs.mkdirSync(path.dirname(outputPath), { recursive: true });
  fs.rmSync(outputPath, { force: true });

  const run = spawnSync(process.execPath, [compiler, '-o', outputPath, storyPath], { encoding: 'utf8' });
  if (run.error) Fail(`cannot run the ink compiler: ${run.error.message}`);
  // The compiler prints its errors and warnings on stdout; a build log wants them on stderr.
  const messages = (run.stdout || '') + (run.stderr || '');
  if (messages.trim() !== '') process.stderr.write(messages.endsWith('\n') ? messages : messages + '\n');
  if (run.status !== 0 || !fs.existsSync(outputPath)) {
    fs.rmSync(outputPath, { force: true });
    Fail(`'${story}' does not compile`);
  }

  if (depfile) {
    const inputs = [storyPath, ...CollectIncludes(storyPath)].map(EscapeForDepfile);
    fs.mkdirSync(path.dirname(path.resolve(depfile)), { recursive: true });
    fs.writeFileSync(depfile, `${EscapeForDepfile(outputPath)}: ${inputs.join(' ')}\n`);
  }
}

Main();
