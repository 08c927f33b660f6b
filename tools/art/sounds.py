"""The music and the effects, from content/audio/src/ to content/audio/*.ogg.

*.music files (see music.py) become MIDI, rendered by FluidSynth with the
General MIDI soundfont of Debian's fluid-soundfont-gm. Music with a loop length
is rendered three times over and the middle pass kept, so the reverb and
release of its end run on into its start and the loop has no seam. The lines of
effects.sox are made by SoX alone. Everything is encoded by oggenc.
"""
import glob
import os
import subprocess
import tempfile

import music

SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
RATE = 44100


def run(*args):
    subprocess.run(args, check=True)


def encode(wav, ogg, quality, mono):
    with tempfile.TemporaryDirectory() as tmp:
        ready = os.path.join(tmp, 'ready.wav')
        # Channels and rate first, then a normalised level with some headroom.
        run('sox', '-R', '-G', wav, '-b', '16', ready, 'channels', '1' if mono else '2',
            'rate', '22050' if mono else '32000', 'gain', '-n', '-4')
        run('oggenc', '--quiet', '--serial', '1', '-q', str(quality), '-o', ogg, ready)


def render_music(path, out_dir):
    song = music.Song(path)
    name = os.path.splitext(os.path.basename(path))[0]
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw, cut = (os.path.join(tmp, n) for n in ('song.mid', 'raw.wav', 'cut.wav'))
        looped = song.beats is not None
        song.write_midi(mid, repeats=3 if looped else 1)
        run('fluidsynth', '-q', '-n', '-i', '-g', '0.8', '-r', str(RATE), '-F', raw, SOUNDFONT, mid)
        if looped:
            loop = song.loop_seconds()
            # Exact sample counts, so the clip's length is the loop's.
            start, count = round(loop * RATE), round(loop * RATE)
            run('sox', '-R', raw, cut, 'trim', f'{start}s', f'{count}s')
            encode(cut, os.path.join(out_dir, name + '.ogg'), 2, mono=False)
        else:
            run('sox', '-R', raw, cut, 'trim', '0', str(song.length), 'fade', 'q', '0', str(song.length), '0.15')
            encode(cut, os.path.join(out_dir, name + '.ogg'), 3, mono=True)
    print('sound', name)


def render_effects(path, out_dir):
    with open(path, encoding='utf-8') as f:
        for line in f:
            words = line.split('#')[0].split()
            if not words:
                continue
            with tempfile.TemporaryDirectory() as tmp:
                raw = os.path.join(tmp, 'raw.wav')
                run('sox', '-R', '-n', '-r', str(RATE), '-c', '1', raw, *words[1:])
                encode(raw, os.path.join(out_dir, words[0] + '.ogg'), 3, mono=True)
            print('sound', words[0])


def regenerate(top, out_top):
    src = os.path.join(top, 'content', 'audio', 'src')
    out = os.path.join(out_top, 'content', 'audio')
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(src, '*.music'))):
        render_music(path, out)
    render_effects(os.path.join(src, 'effects.sox'), out)
