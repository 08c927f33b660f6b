#!/usr/bin/env python3
"""Synthesises the game's small sounds into content/audio/ (standard library only).

notify.wav   a bell-like pair, when a conversation falls due
day-end.wav  a rising three-note figure, when a day is over
calm.wav     a soft drone on Sa and Pa for the scheduling day, made to loop
"""
import math
import os
import struct
import wave

RATE = 22050


def render(length, voices):
    n = int(length * RATE)
    buf = [0.0] * n
    for voice in voices:
        voice(buf)
    return buf


def bell(freq, start, length, gain=0.3):
    def play(buf):
        s0 = int(start * RATE)
        for i in range(int((length + 0.3) * RATE)):
            if s0 + i >= len(buf):
                break
            t = i / RATE
            env = math.exp(-4.0 * t) * min(1.0, t * 200.0)
            buf[s0 + i] += gain * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
    return play


def drone(freq, gain):
    # Whole cycles over the loop, so its end meets its start without a click.
    def play(buf):
        length = len(buf) / RATE
        f = round(freq * length) / length
        for i in range(len(buf)):
            t = i / RATE
            swell = 0.75 + 0.25 * math.sin(2 * math.pi * t / length)
            buf[i] += gain * swell * (math.sin(2 * math.pi * f * t) + 0.4 * math.sin(4 * math.pi * f * t)
                                      + 0.15 * math.sin(6 * math.pi * f * t))
    return play


def save(path, buf):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, x)) * 32000)) for x in buf))


if __name__ == '__main__':
    out = os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'audio')
    save(os.path.join(out, 'notify.wav'), render(0.7, [bell(880, 0.0, 0.15), bell(1174.66, 0.12, 0.25)]))
    save(os.path.join(out, 'day-end.wav'),
         render(1.16, [bell(523.25, 0.0, 0.2), bell(659.25, 0.18, 0.2), bell(783.99, 0.36, 0.5)]))
    save(os.path.join(out, 'calm.wav'), render(6.0, [drone(130.81, 0.12), drone(196.0, 0.08), drone(261.63, 0.05)]))
