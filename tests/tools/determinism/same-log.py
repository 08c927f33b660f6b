#!/usr/bin/env python3
"""The same seed gives the same log byte for byte; another seed, with the goof-up
checks drawing, gives another.

    same-log.py PANDAL SEED OTHER_SEED

Plays the festival headless with the random bot, tracing every action it takes,
twice at SEED and once at OTHER_SEED. Only the report's wall-clock time may differ
between the first two. (The one determinism check: the bot's tests play each seed once.)
"""
import re
import subprocess
import sys


def play(pandal, seed):
    done = subprocess.run([pandal, "--headless", "--autoplay", "--strategy", "random", "--seed", str(seed), "--trace"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    if done.returncode != 0:
        sys.exit(f"same-log: the run at seed {seed} ended with {done.returncode}")
    return re.sub(rb'"wallSeconds":[0-9.e+-]+,', b"", done.stdout)


def main():
    pandal, seed, other = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    first, second, third = play(pandal, seed), play(pandal, seed), play(pandal, other)
    if first != second:
        a, b = first.splitlines(), second.splitlines()
        at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        print(f"same-log: two runs at seed {seed} part at line {at + 1}:")
        print("  " + (a[at].decode("utf-8", "replace") if at < len(a) else "(end of log)"))
        print("  " + (b[at].decode("utf-8", "replace") if at < len(b) else "(end of log)"))
        return 1
    if first == third:
        print(f"same-log: seeds {seed} and {other} give the same log: no draw reaches the game")
        return 1
    print(f"same-log: {len(first.splitlines())} lines, the same at seed {seed} twice, another at seed {other}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
