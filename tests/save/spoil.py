#!/usr/bin/env python3
"""Spoils a saved festival a seeded way and checks that nothing crashes, hangs or
is taken in silently.

    spoil.py PANDAL [--count N] [--seed S]

One good save is made (the careful bot at frame 1500). Each case copies it and
spoils it: the file cut short, a byte changed, another version, an empty file;
or, with the checksum made right again so the reader's guards are what meets it,
a value of the wrong type, a key removed, a huge or out-of-range number, values
nested deeply, a reference to nothing, an unknown name. A resumed run must then
either refuse the save (exit 1, the log saying why, the save kept aside as
festival.bad) or play on to an end (exit 0 or 3). Exit status 1 on any failure.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "corruption"))
from corrupt import slots  # noqa: E402  every (container, key, path) of a JSON value
from savecheck import encode, report  # noqa: E402

TIMEOUT = 120
FILE_KINDS = ["truncate", "flip-byte", "other-version", "empty"]
BODY_KINDS = ["wrong-type", "remove-key", "huge-number", "out-of-range", "deep-nesting", "bad-reference",
              "unknown-name"]


def spoil(good, kind, rng):
    header, body = good.split(b"\n", 1)
    if kind == "truncate":
        return good[:rng.randrange(1, len(good) - 1)], "cut at a random byte"
    if kind == "flip-byte":
        at = rng.randrange(len(header) + 1, len(good))
        return good[:at] + bytes([good[at] ^ 0x20]) + good[at + 1:], f"byte {at} changed"
    if kind == "other-version":
        return encode(body, version=1), "version 1"
    if kind == "empty":
        return b"", "empty"
    state = json.loads(body)
    places = []
    slots(state, places)
    container, key, path = places[rng.randrange(len(places))]
    value = container[key]
    if kind == "wrong-type":
        container[key] = {"x": 1} if not isinstance(value, dict) else "text"
    elif kind == "remove-key" and isinstance(container, dict):
        del container[key]
    elif kind == "huge-number":
        container[key] = rng.choice([1e300, -1e39, 2 ** 70])
    elif kind == "out-of-range":
        container[key] = rng.choice([-12345, 1e7, -0.5])
    elif kind == "deep-nesting":
        nested = value
        for _ in range(300):
            nested = [nested]
        container[key] = nested
    elif kind == "bad-reference":
        container[key] = rng.choice(["#999/999:9", "@no-such-asset", "#0/0/0/0/0/0/0/0/0/0/0/0", "#-1"])
    elif kind == "unknown-name":
        container[key] = "NoSuchThing"
    else:
        container[key] = None
    where = "/".join(str(p) for p in path)
    return encode(json.dumps(state).encode()), f"{kind} at {where}"


def run_case(pandal, good, folder, index, kind, seed):
    rng = random.Random(seed * 1000 + index)
    data, what = spoil(good, kind, rng)
    saves = os.path.join(folder, f"case-{index}")
    os.makedirs(saves)
    with open(os.path.join(saves, "festival.save"), "wb") as out:
        out.write(data)
    try:
        done = subprocess.run([pandal, "--headless", "--autoplay", "--seed", "1", "--save-dir", saves, "--resume"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return f"case {index} ({what}): hung"
    log = done.stdout.decode("utf-8", "replace").splitlines()
    # A byte changed in the body may still read as JSON: only the checksum can tell, and it must.
    if kind == "flip-byte" and not any(line.endswith("the save's checksum does not match its contents") for line in log):
        return f"case {index} ({what}): not refused by its checksum (exit {done.returncode}): {log[-3:]}"
    if done.returncode in (0, 3):
        return None
    if done.returncode != 1:
        return f"case {index} ({what}): exit {done.returncode}: {log[-3:]}"
    if not any(line.startswith("The saved festival could not be read: ") for line in log) and data:
        return f"case {index} ({what}): refused without saying why: {log[-3:]}"
    if os.path.exists(os.path.join(saves, "festival.save")) or not os.path.exists(os.path.join(saves, "festival.bad")):
        if data:
            return f"case {index} ({what}): the refused save was not kept aside"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pandal")
    parser.add_argument("--count", type=int, default=44)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="pandal-spoil-")
    try:
        good_dir = os.path.join(folder, "good")
        done = subprocess.run([args.pandal, "--headless", "--autoplay", "--seed", "1", "--quiet", "--save-dir",
                               good_dir, "--save-at-frame", "1500"], timeout=TIMEOUT)
        if done.returncode != 4:
            print(f"the good save was not made (exit {done.returncode})")
            return 1
        good = open(os.path.join(good_dir, "festival.save"), "rb").read()
        kinds = FILE_KINDS + BODY_KINDS
        cases = [(i, kinds[i % len(kinds)]) for i in range(args.count)]
        with ThreadPoolExecutor(os.cpu_count() or 4) as pool:
            faults = [f for f in pool.map(lambda c: run_case(args.pandal, good, folder, c[0], c[1], args.seed), cases)
                      if f]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return report(faults, f"{args.count} spoiled saves, ")


if __name__ == "__main__":
    sys.exit(main())
