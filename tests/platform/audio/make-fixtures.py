#!/usr/bin/env python3
"""Writes the small sound files the audio tests read (run from this folder)."""
import math
import struct


def wav(path, rate, channels, bits, frames):
    """frames: list of per-channel sample tuples, already in the file's sample format."""
    width = bits // 8
    fmt = "<" + ("B" if bits == 8 else "h") * channels
    data = b"".join(struct.pack(fmt, *f) for f in frames)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, channels, rate,
                         rate * channels * width, channels * width, bits, b"data", len(data))
    with open(path, "wb") as out:
        out.write(header + data)


# Half a second of a quiet 8-bit tone: the clip the playing tests time.
rate = 8000
wav("content/audio/tone.wav", rate, 1, 8,
    [(128 + int(40 * math.sin(2 * math.pi * 440 * i / rate)),) for i in range(rate // 2)])
# A quarter second of 16-bit stereo silence.
wav("content/audio/stereo16.wav", 8000, 2, 16, [(0, 0)] * 2000)
# An Ogg page signature and nothing a decoder can use.
with open("content/audio/bad.ogg", "wb") as out:
    out.write(b"OggS" + bytes(60))
# A WAV whose data chunk claims more bytes than the file holds.
with open("content/audio/truncated.wav", "wb") as out:
    out.write(struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 1000, b"WAVE", b"fmt ", 16, 1, 1, 8000, 8000, 1, 8,
                          b"data", 1000) + bytes(10))
