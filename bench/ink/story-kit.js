// What the story generators beside this file share: their arguments and a small
// deterministic random stream, so the same arguments always give the same story.
'use strict';

// OUT.ink [--knots N] [--seed N], and any whole-number option of `extra`
// ({rounds: {value: 20, min: 1}}); a wrong argument prints the usage and exits 2.
function ParseStoryArgs(argv, name, knots, minKnots, extra = {}) {
  const options = { out: null, knots, seed: 1 };
  for (const [key, { value }] of Object.entries(extra)) options[key] = value;
  for (let i = 0; i < argv.length; ++i) {
    const key = argv[i].startsWith('--') ? argv[i].slice(2) : null;
    if (key !== null && key in options && key !== 'out') options[key] = Number(argv[++i]);
    else options.out = argv[i];
  }
  const bad = (value, min) => !Number.isInteger(value) || value < min;
  if (!options.out || bad(options.knots, minKnots) ||
      Object.entries(extra).some(([key, { min }]) => bad(options[key], min))) {
    const more = Object.entries(extra).map(([key, { min }]) => ` [--${key} N>=${min}]`).join('');
    process.stderr.write(`usage: ${name} OUT.ink [--knots N>=${minKnots}]${more} [--seed N]\n`);
    process.exit(2);
  }
  return options;
}

function MakeRandom(seed) {
  let state = (seed >>> 0) || 1;
  return (limit) => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state % limit;
  };
}

const kWords = ['dhak', 'conch', 'lamp', 'marigold', 'pandal', 'idol', 'sweets', 'crowd',
  'drummer', 'priest', 'lights', 'incense', 'bamboo', 'cloth', 'stage', 'queue'];

module.exports = { ParseStoryArgs, MakeRandom, kWords };
