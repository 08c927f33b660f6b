#!/usr/bin/env python3
"""Corrupts the shipped content a fixed, seeded way and checks that nothing crashes,
hangs or passes unnoticed.

    corrupt.py CONTENTCHECK PANDAL CONTENT_DIR STORIES_DIR [--count N] [--seed S] [--jobs J]

Each case copies CONTENT_DIR, spoils one of its JSON files (truncation, a wrong type,
a missing key, an emptied list, a huge or non-finite number, deep nesting, bad UTF-8,
a cycle in the wiring, a prefab that includes itself, a root, empty, broken or huge text) and runs the content checker
and the headless game on the copy. Every run must either refuse the content with
lines naming the file and the JSON path, or play it without fault; the game may
refuse only what the checker refuses too. The files are whatever CONTENT_DIR holds,
so the cases follow the content as it grows. Exit status 1 on any failure.
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TIMEOUT = 120  # seconds a run may take before it counts as a hang; generous for slow machines
KINDS = ["truncate", "wrong-type", "remove-key", "empty-list", "huge-number", "deep-nesting",
         "bad-utf8", "cycle", "hostile-text"]
# A fault line: "FILE: PATH: message", FILE a file name with its extension.
FAULT = re.compile(r"^(?P<file>[^:]+\.[A-Za-z0-9]+): (?P<path>[^ ].*?): (?P<message>.+)$")
PLACEHOLDER = "\u0000corrupt\u0000"


def json_files(content):
    files = []
    for folder, _, names in os.walk(content):
        for name in names:
            if name.endswith(".json"):
                files.append(os.path.relpath(os.path.join(folder, name), content))
    return sorted(files)


def slots(node, out, path=()):
    """Every (container, key, path) below node, depth first."""
    if isinstance(node, dict):
        for key, value in node.items():
            out.append((node, key, path + (key,)))
            slots(value, out, path + (key,))
    elif isinstance(node, list):
        for i, value in enumerate(node):
            out.append((node, i, path + (i,)))
            slots(value, out, path + (i,))
    return out


def other_type(value, rng):
    choices = ["text", 7, True, None, [], {"x": 1}]
    choices = [c for c in choices if type(c) is not type(value)]
    return rng.choice(choices)


def objects_with_paths(tree, file):
    """(object dict, its path from the file's root) for every named object of a scene or prefab."""
    found = []

    def walk(obj, prefix):
        if not isinstance(obj, dict):
            return
        name = obj.get("name")
        here = prefix + [name] if isinstance(name, str) else None
        if here is not None and "prefab" not in obj:
            found.append((obj, "/".join(here)))
        for child in obj.get("children", []) if isinstance(obj.get("children"), list) else []:
            if here is not None:
                walk(child, here)

    if file.startswith("scenes" + os.sep) and isinstance(tree, dict) and isinstance(tree.get("objects"), list):
        for obj in tree["objects"]:
            walk(obj, [])
    elif file.startswith("prefabs" + os.sep) and isinstance(tree, dict):
        # Paths inside a prefab are relative to its root object.
        for child in tree.get("children", []) if isinstance(tree.get("children"), list) else []:
            walk(child, [])
    return found


def mutate(text, file, kind, rng, events):
    """The spoiled text, or None when this kind has nothing to spoil in the file."""
    if kind == "truncate":
        return text[: rng.randrange(1, max(2, len(text) - 1))]
    try:
        tree = json.loads(text)
    except ValueError:
        return None
    everything = slots(tree, [])
    raw = None
    if kind == "wrong-type":
        if not everything:
            return None
        container, key, _ = rng.choice(everything)
        container[key] = other_type(container[key], rng)
    elif kind == "remove-key":
        keyed = [s for s in everything if isinstance(s[0], dict)]
        if not keyed:
            return None
        container, key, _ = rng.choice(keyed)
        del container[key]
    elif kind == "empty-list":
        lists = [s for s in everything if isinstance(s[0][s[1]], list) and s[0][s[1]]]
        if not lists:
            return None
        container, key, _ = rng.choice(lists)
        container[key] = []
    elif kind == "huge-number":
        numbers = [s for s in everything if isinstance(s[0][s[1]], (int, float)) and not isinstance(s[0][s[1]], bool)]
        if not numbers:
            return None
        container, key, _ = rng.choice(numbers)
        container[key] = PLACEHOLDER
        raw = rng.choice(["1e39", "-1e39", "18446744073709551615", "1e10", "-2147483649", "1e999", "-0.5"])
    elif kind == "deep-nesting":
        if not everything:
            return None
        container, key, _ = rng.choice(everything)
        container[key] = PLACEHOLDER
        depth = rng.choice([200, 5000, 100000])
        raw = "[" * depth + "]" * depth
    elif kind == "bad-utf8":
        texts = [s for s in everything if isinstance(s[0][s[1]], str)]
        if not texts:
            return None
        container, key, _ = rng.choice(texts)
        container[key] = PLACEHOLDER
        raw = '"' + rng.choice(["\udcff\udcfe", "a\udcc3", "\udced\udca0\udc80"]) + '"'
    elif kind == "hostile-text":
        # A text (a reference, a name, a file) turned into the scene's root, nothing, a
        # control character or a value far too long to quote whole.
        texts = [s for s in everything if isinstance(s[0][s[1]], str)]
        if not texts:
            return None
        container, key, _ = rng.choice(texts)
        container[key] = rng.choice(["/", "", "./", ":Button", "line\nbreak", "x" * 100000,
                                     "@" + "x" * 100000, "\U0001F372"])
    elif kind == "cycle":
        holders = objects_with_paths(tree, file)
        if file.startswith("prefabs" + os.sep) and isinstance(tree, dict) and rng.random() < 0.3:
            name = os.path.splitext(os.path.basename(file))[0]
            tree.setdefault("children", []).append({"prefab": name})
        elif holders:
            obj, path = rng.choice(holders)
            components = obj.setdefault("components", [])
            if events and rng.random() < 0.5:
                event = rng.choice(events)
                components.append({"type": "TGameEventListener", "gameEvent": "@" + event,
                                   "response": [{"target": "@" + event, "call": "Raise"}]})
            else:
                components.append({"type": "Button",
                                   "onClick": [{"target": path + ":Button", "call": "Press"}]})
        else:
            return None
    out = json.dumps(tree, indent=1, ensure_ascii=False)
    if raw is not None:
        out = out.replace(json.dumps(PLACEHOLDER, ensure_ascii=False), raw, 1)
    return out


def run(command):
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT)
        return done.returncode, done.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return "hang", ""


def fault_lines(output):
    return [line for line in output.splitlines() if FAULT.match(line)]


def check_case(args, work, case):
    """(outcome, failure or None) of one spoiled copy."""
    file, kind, text = case
    target = os.path.join(work, file)
    with open(target, "rb") as f:
        original = f.read()
    with open(target, "wb") as f:
        f.write(text.encode("utf-8", "surrogateescape"))
    try:
        check_rc, check_out = run([args.contentcheck, work, args.stories])
        game_rc, game_out = run([args.pandal, "--headless", "--content", work, "--scene", "festival",
                                 "--frames", "300"])
    finally:
        with open(target, "wb") as f:
            f.write(original)
    where = f"{kind} of {file}"
    # A fault line quotes values cut short, whatever their size.
    for line in fault_lines(check_out) + fault_lines(game_out):
        if len(line) > 1000:
            return "failed", f"{where}: a fault line of {len(line)} characters: {line[:200]}..."
    if check_rc not in (0, 1):
        return "failed", f"{where}: contentcheck ended with {check_rc}\n{check_out[-2000:]}"
    if game_rc not in (0, 1):
        return "failed", f"{where}: the game ended with {game_rc}\n{game_out[-2000:]}"
    if check_rc == 1:
        faults = [l for l in check_out.splitlines() if l and not l.startswith("contentcheck:")]
        unnamed = [l for l in faults if not FAULT.match(l)]
        if not faults or unnamed:
            return "failed", f"{where}: a refusal without its file and JSON path: {(unnamed or ['(no fault line)'])[0]}"
    if game_rc == 1:
        if check_rc == 0:
            return "failed", f"{where}: the checker passed what the game refuses\n{game_out[-2000:]}"
        if not fault_lines(game_out):
            return "failed", f"{where}: the game refused without naming the file and JSON path\n{game_out[-2000:]}"
        return "refused", None
    return ("refused by the checker only" if check_rc == 1 else "played"), None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("contentcheck")
    parser.add_argument("pandal")
    parser.add_argument("content")
    parser.add_argument("stories")
    parser.add_argument("--count", type=int, default=96)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--list", action="store_true", help="print each case's outcome")
    args = parser.parse_args()

    files = json_files(args.content)
    if not files:
        print("corrupt: no JSON files under " + args.content)
        return 1
    events = []
    for file in files:
        if file.startswith("assets" + os.sep):
            try:
                with open(os.path.join(args.content, file), encoding="utf-8") as f:
                    for asset in json.load(f).get("assets", []):
                        if isinstance(asset, dict) and asset.get("type") == "TGameEvent" and "id" in asset:
                            events.append(asset["id"])
            except (ValueError, AttributeError):
                pass

    rng = random.Random(args.seed)
    cases = []
    attempts = 0
    while len(cases) < args.count and attempts < args.count * 20:
        attempts += 1
        file = files[attempts % len(files)] if attempts <= len(files) else rng.choice(files)
        kind = KINDS[attempts % len(KINDS)]
        with open(os.path.join(args.content, file), encoding="utf-8") as f:
            text = f.read()
        spoiled = mutate(text, file, kind, rng, events)
        if spoiled is not None and spoiled != text:
            cases.append((file, kind, spoiled))

    counts, failures = {}, []
    with tempfile.TemporaryDirectory(prefix="pandal-corrupt-") as scratch:
        works = []
        for j in range(args.jobs):
            work = os.path.join(scratch, f"content{j}")
            shutil.copytree(args.content, work)
            works.append(work)
        shares = [cases[j::args.jobs] for j in range(args.jobs)]

        def worker(j):
            return [(case, check_case(args, works[j], case)) for case in shares[j]]

        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for results in pool.map(worker, range(args.jobs)):
                for (file, kind, _), (outcome, failure) in results:
                    counts[outcome] = counts.get(outcome, 0) + 1
                    if args.list:
                        print(f"{outcome}: {kind} of {file}")
                    if failure:
                        failures.append(failure)

    outcomes = ["refused", "refused by the checker only", "played", "failed"]
    print(f"corrupt: {len(cases)} spoiled copies of {len(files)} files (seed {args.seed}): " +
          ", ".join(f"{counts.get(o, 0)} {o}" for o in outcomes))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
