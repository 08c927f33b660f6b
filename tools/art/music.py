"""A small text notation for music, written out as Standard MIDI with mido.

    tempo 76                 beats per minute
    beats 32                 the loop's length in beats (music that loops)
    length 1.2               or: seconds of sound to keep (a one-shot effect)
    track NAME program 73 volume 80    a General MIDI instrument (0-based)
    track NAME drums volume 90         the percussion channel
      D4/1 F#4/0.5 r/0.5 D3+A3/2 41^/0.25 | ...

A note is PITCH/BEATS: a name with octave (C4 is middle C), a MIDI number
(drum sounds), r for a rest, or pitches joined by + for a chord; ^ accents it.
Bars (|) are only for the reader; a line starting with # is a comment.
"""
import mido

NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
TICKS = 480


def pitch(text):
    if text.isdigit():
        return int(text)
    base = NAMES[text[0].upper()]
    rest = text[1:]
    while rest and rest[0] in '#b':
        base += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


class Track:
    def __init__(self, name, words):
        self.name, self.notes = name, []
        self.drums = 'drums' in words
        self.program = int(words[words.index('program') + 1]) if 'program' in words else 0
        self.volume = int(words[words.index('volume') + 1]) if 'volume' in words else 80

    def add(self, token):
        note, beats = token.split('/')
        accent = note.endswith('^')
        note = note.rstrip('^')
        pitches = [] if note == 'r' else [pitch(p) for p in note.split('+')]
        self.notes.append((pitches, float(beats), accent))

    def beats(self):
        return sum(b for _, b, _ in self.notes)


class Song:
    def __init__(self, path):
        self.tempo, self.beats, self.length, self.tracks = 120, None, None, []
        with open(path, encoding='utf-8') as f:
            for number, line in enumerate(f, 1):
                words = line.split()
                if not words or words[0].startswith('#'):
                    continue
                if words[0] == 'tempo':
                    self.tempo = float(words[1])
                elif words[0] == 'beats':
                    self.beats = float(words[1])
                elif words[0] == 'length':
                    self.length = float(words[1])
                elif words[0] == 'track':
                    self.tracks.append(Track(words[1], words[2:]))
                else:
                    for token in words:
                        if token != '|':
                            self.tracks[-1].add(token)
        if self.beats is not None:
            for track in self.tracks:
                if abs(track.beats() - self.beats) > 1e-6:
                    raise SystemExit(f'{path}: track {track.name} lasts {track.beats()} beats, not {self.beats}')

    def loop_seconds(self):
        return self.beats * 60.0 / self.tempo

    def write_midi(self, path, repeats=1):
        midi = mido.MidiFile(ticks_per_beat=TICKS)
        head = mido.MidiTrack()
        head.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(self.tempo)))
        midi.tracks.append(head)
        channel = 0
        for track in self.tracks:
            out = mido.MidiTrack()
            if track.drums:
                ch = 9
            else:
                ch = channel
                channel += 1 if channel != 8 else 2
                out.append(mido.Message('program_change', channel=ch, program=track.program))
            out.append(mido.Message('control_change', channel=ch, control=7, value=track.volume))
            wait = 0
            for _ in range(repeats):
                for pitches, beats, accent in track.notes:
                    ticks = int(round(beats * TICKS))
                    if not pitches:
                        wait += ticks
                        continue
                    velocity = 118 if accent else 92
                    for i, p in enumerate(pitches):
                        out.append(mido.Message('note_on', channel=ch, note=p, velocity=velocity,
                                                time=wait if i == 0 else 0))
                    # Drums ring on their own; held notes end just before the next.
                    for i, p in enumerate(pitches):
                        out.append(mido.Message('note_off', channel=ch, note=p, velocity=0,
                                                time=ticks if i == 0 else 0))
                    wait = 0
            midi.tracks.append(out)
        midi.save(path)
