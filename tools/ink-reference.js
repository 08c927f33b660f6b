#!/usr/bin/env node
// Plays a compiled ink story on the inkjs runtime and prints the transcript that
// inkplay prints for our runtime, so the two can be compared line by line.
//
//   node tools/ink-reference.js STORY.json [--choices i,j,k] [--policy first|cycle]
//        [--seed N] [--max-steps N] [--quiet] [--stats] [--repeat-load N]
//        [--save-state FILE --save-after N] [--load-state FILE]
//
// One JSON object a line: {"text","tags"} per line continued, {"choices"} then
// {"choose"} at a choice point, {"end": true}, {"error": MESSAGE} or {"truncated": true}.
// --save-state writes story.state.ToJson() after the Nth transcript object (a line
// or a choice point, before choosing); --load-state plays on from a saved state.
// Exit code 0 whenever a transcript was produced (errors included), 2 on bad usage.
'use strict';

const fs = require('fs');
const path = require('path');
const { Story } = require('inkjs');

// inkjs reports through onError with these types; only real errors end a transcript.
const kErrorTypeError = 2;

function Usage(message) {
  process.stderr.write(`ink-reference: ${message}\n` +
    'usage: ink-reference.js STORY.json [--choices i,j,k] [--policy first|cycle] [--seed N]' +
    ' [--max-steps N] [--quiet] [--stats] [--repeat-load N]' +
    ' [--save-state FILE --save-after N] [--load-state FILE]\n');
  process.exit(2);
}

function ParseInteger(text, option, min) {
  if (text === undefined || !/^-?\d+$/.test(text)) Usage(`${option} needs an integer, got '${text}'`);
  const value = Number(text);
  if (!Number.isSafeInteger(value) || value < min) Usage(`${option} must be an integer >= ${min}`);
  return value;
}

function ParseArgs(argv) {
  const options = {
    story: null, choices: [], policy: 'first', seed: 0, maxSteps: 2000,
    quiet: false, stats: false, repeatLoad: 1, saveState: null, saveAfter: -1, loadState: null,
  };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    switch (arg) {
      case '--choices': {
        const list = argv[++i];
        if (list === undefined) Usage('--choices needs a list');
        options.choices = list === '' ? [] : list.split(',').map((item) => ParseInteger(item.trim(), '--choices', -1e15));
        break;
      }
      case '--policy':
        options.policy = argv[++i];
        if (options.policy !== 'first' && options.policy !== 'cycle') Usage(`unknown policy '${options.policy}'`);
        break;
      case '--seed': options.seed = ParseInteger(argv[++i], '--seed', -2147483648); break;
      case '--max-steps': options.maxSteps = ParseInteger(argv[++i], '--max-steps', 0); break;
      case '--repeat-load': options.repeatLoad = ParseInteger(argv[++i], '--repeat-load', 1); break;
      case '--save-after': options.saveAfter = ParseInteger(argv[++i], '--save-after', 1); break;
      case '--save-state':
      case '--load-state':
        if (argv[i + 1] === undefined) Usage(`${arg} needs a file`);
        options[arg === '--save-state' ? 'saveState' : 'loadState'] = argv[++i];
        break;
      case '--quiet': options.quiet = true; break;
      case '--stats': options.stats = true; break;
      default:
        if (arg.startsWith('--')) Usage(`unknown option '${arg}'`);
        if (options.story !== null) Usage(`more than one story given ('${options.story}', '${arg}')`);
        options.story = arg;
    }
  }
  if (options.story === null) Usage('no story given');
  if ((options.saveState === null) !== (options.saveAfter < 0)) Usage('--save-state and --save-after go together');
  return options;
}

// Buffers the transcript: one write per chunk keeps long playthroughs cheap.
// With a collector it keeps the objects instead of printing them.
class Transcript {
  constructor(quiet, maxSteps, collector = null) {
    this.quiet = quiet;
    this.maxSteps = maxSteps;
    this.collector = collector;
    this.steps = 0;
    this.buffer = [];
    this.bufferedChars = 0;
    this.stopped = false;
  }

  // Returns false once the step budget is spent (and says so in the transcript).
  Emit(object) {
    if (this.steps >= this.maxSteps) {
      this.Write({ truncated: true });
      this.stopped = true;
      return false;
    }
    this.Write(object);
    return true;
  }

  Write(object) {
    ++this.steps;
    if (this.quiet) return;
    if (this.collector !== null) {
      this.collector.push(object);
      return;
    }
    const line = JSON.stringify(object);
    this.buffer.push(line);
    this.bufferedChars += line.length;
    if (this.bufferedChars > 1 << 16) this.Flush();
  }

  Flush() {
    if (this.buffer.length === 0) return;
    process.stdout.write(this.buffer.join('\n') + '\n');
    this.buffer = [];
    this.bufferedChars = 0;
  }
}

function Milliseconds(startNs) {
  return Number(process.hrtime.bigint() - startNs) / 1e6;
}

function Main() {
  // A reader that stops early (head, a failed comparison) is not an error of ours.
  process.stdout.on('error', (e) => {
    if (e.code === 'EPIPE') process.exit(0);
    throw e;
  });
  const options = ParseArgs(process.argv.slice(2));
  let json;
  try {
    json = fs.readFileSync(path.resolve(options.story), 'utf8');
  } catch (e) {
    Usage(`cannot read '${options.story}': ${e.message}`);
  }
  // The compiler writes a byte-order mark, which JSON.parse refuses.
  if (json.charCodeAt(0) === 0xfeff) json = json.slice(1);

  const stats = Transcribe(json, options, new Transcript(options.quiet, options.maxSteps));
  if (options.stats) process.stderr.write(JSON.stringify(stats) + '\n');
}

// Plays one story into the transcript; returns the timings.
function Transcribe(json, options, transcript) {
  const stats = { loadMs: 0, playMs: 0, lines: 0, steps: 0 };
  const errors = [];
  let story = null;

  const loadStart = process.hrtime.bigint();
  try {
    for (let i = 0; i < options.repeatLoad; ++i) story = new Story(json);
  } catch (e) {
    story = null;
    transcript.Emit({ error: String(e && e.message !== undefined ? e.message : e) });
  }
  stats.loadMs = Milliseconds(loadStart) / options.repeatLoad;

  const playStart = process.hrtime.bigint();
  if (story !== null) {
    story.onError = (message, type) => {
      if (type === kErrorTypeError) errors.push(message);
    };
    story.allowExternalFunctionFallbacks = true;
    story.state.storySeed = options.seed;
    let loaded = true;
    if (options.loadState !== null) {
      try {
        story.state.LoadJson(fs.readFileSync(options.loadState, 'utf8'));
      } catch (e) {
        loaded = false;
        transcript.Emit({ error: String(e && e.message !== undefined ? e.message : e) });
      }
    }
    if (loaded) Play(story, options, transcript, errors, stats);
  }
  stats.playMs = Milliseconds(playStart);
  transcript.Flush();
  stats.steps = transcript.steps;
  return stats;
}

function Play(story, options, transcript, errors, stats) {
  let choicePoint = 0;
  const AfterObject = () => {
    if (transcript.steps === options.saveAfter) fs.writeFileSync(options.saveState, story.state.ToJson());
  };
  const ReportError = (message) => transcript.Emit({ error: String(message) });
  try {
    for (;;) {
      while (story.canContinue) {
        const text = story.Continue();
        if (errors.length > 0) return ReportError(errors[0]);
        ++stats.lines;
        if (!transcript.Emit({ text, tags: story.currentTags.slice() })) return;
        AfterObject();
      }
      const choices = story.currentChoices;
      if (choices.length === 0) {
        transcript.Emit({ end: true });
        return;
      }
      ++choicePoint;
      if (!transcript.Emit({ choices: choices.map((choice) => choice.text) })) return;
      AfterObject();
      let index;
      if (choicePoint <= options.choices.length) index = options.choices[choicePoint - 1];
      else if (options.policy === 'cycle') index = choicePoint % choices.length;
      else index = 0;
      if (index < 0 || index >= choices.length) return ReportError('choice index out of range');
      if (!transcript.Emit({ choose: index })) return;
      story.ChooseChoiceIndex(index);
      if (errors.length > 0) return ReportError(errors[0]);
    }
  } catch (e) {
    // With onError set most faults arrive there, but some are still thrown.
    return ReportError(errors.length > 0 ? errors[0] : (e && e.message !== undefined ? e.message : e));
  }
}

// The batch comparison plays the reference in its own process, one load of inkjs
// for the whole corpus.
function TranscribeArgs(args) {
  const options = ParseArgs(args);
  let json = fs.readFileSync(path.resolve(options.story), 'utf8');
  if (json.charCodeAt(0) === 0xfeff) json = json.slice(1);
  const objects = [];
  Transcribe(json, options, new Transcript(options.quiet, options.maxSteps, objects));
  return objects;
}

if (require.main === module) Main();
else module.exports = { TranscribeArgs };
