#!/usr/bin/env python3
"""The bot's three ways of playing, each on a few seeds, and what each must show.

    play.py PANDAL careful|idle|random|goofups|marks

careful   reaches the result screen with full marks: the one reward, no punishment, no
          wrong answer, the puzzles solved and no goof-up but the car breakdown, which
          no one can stop
idle      reaches the result screen with nothing earned, the goof-ups of leaving it
          all to Samu, and on seed 1 the punishment for too little food
random    ends (result or not) without crashing, on every seed; a run cut short
          ends with exit 3 and a report that says so, in the report file too
marks     careful follows the stories' own marks on good answers: with each mark moved to
          another choice of its set (a copy of the stories), it answers those talks wrong
goofups   careful, with the wrong person leading the tasks that can goof up (a copy of
          the content where Samu is their right volunteer): it puts every goof-up right,
          so every task still finishes

The same seed giving the same run byte for byte is tests/tools/determinism's check.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SEEDS = [1, 2, 3, 4]
# What idling earns on each seed: score, rewards, punishments.
IDLE = {1: (0.0, 0, 1), 2: (0.0, 0, 0), 3: (0.0, 0, 0), 4: (0.0, 0, 0)}


def play(pandal, strategy, seed, *extra):
    done = subprocess.run([pandal, "--headless", "--autoplay", "--strategy", strategy, "--seed", str(seed), *extra],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    lines = done.stdout.decode("utf-8", "replace").splitlines()
    report = None
    if lines and lines[-1].startswith("{"):
        report = json.loads(lines[-1])
    return done.returncode, lines, report


def all_seeds(pandal, strategy, *extra):
    with ThreadPoolExecutor(len(SEEDS)) as pool:
        return list(pool.map(lambda seed: (seed, *play(pandal, strategy, seed, *extra)), SEEDS))


def goofups(lines):
    return [l for l in lines if l.startswith("===Goofup ")]


def check_careful(pandal):
    faults = []
    for seed, rc, lines, report in all_seeds(pandal, "careful", "--trace"):
        where = f"careful seed {seed}"
        if rc != 0 or not report or not report["result"]:
            faults.append(f"{where}: no result screen (exit {rc})")
            continue
        # Right answers in the talks and the picture rounds, and enough food: full marks.
        earned = (report["score"], report["rewards"], report["punishments"], report["days"])
        if earned != (100.0, 1, 0, 3):
            faults.append(f"{where}: score, rewards, punishments, days {earned}, not (100.0, 1, 0, 3): {report}")
        wrong = sum(1 for l in lines if l.startswith("Wrong Answer Given"))
        if wrong:
            faults.append(f"{where}: {wrong} wrong answers")
        others = [g for g in goofups(lines) if "Car Broke Down" not in g]
        if others:
            faults.append(f"{where}: goof-ups struck the right people: {others}")
        if "autoplay: tapping Puzzles/Jigsaw/Screen/Solved/Close" not in lines:
            faults.append(f"{where}: the jigsaw was not solved")
    return faults


def check_idle(pandal):
    faults = []
    for seed, rc, lines, report in all_seeds(pandal, "idle"):
        where = f"idle seed {seed}"
        if rc != 0 or not report or not report["result"]:
            faults.append(f"{where}: no result screen (exit {rc})")
            continue
        if len(goofups(lines)) < 2:
            faults.append(f"{where}: only {goofups(lines)}")
        earned = (report["score"], report["rewards"], report["punishments"])
        if earned != IDLE[seed]:
            faults.append(f"{where}: score, rewards, punishments {earned}, not {IDLE[seed]}: {report}")
    return faults


def check_random(pandal):
    faults = []
    for seed, rc, lines, report in all_seeds(pandal, "random"):
        if rc not in (0, 3) or not report:
            faults.append(f"random seed {seed}: exit {rc}, last lines {lines[-3:]}")
    with tempfile.TemporaryDirectory() as work:
        kept = os.path.join(work, "report.json")
        rc, lines, report = play(pandal, "random", 1, "--frames", "200", "--report", kept)
        with open(kept) as f:
            written = f.read().strip()
    if rc != 3 or not report or report["result"] or report["frames"] > 260:
        faults.append(f"random cut short at 200 frames: exit {rc}, {report}")
    if lines and written != lines[-1]:
        faults.append(f"the report file says {written!r}, the run printed {lines[-1]!r}")
    return faults


def check_goofups(pandal):
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "content")
        shutil.copytree(content, copy)
        tasks_file = os.path.join(copy, "assets", "tasks.json")
        with open(tasks_file) as f:
            tasks = json.load(f)
        names = []
        for task in tasks["assets"]:
            if task.get("type") != "Task":
                continue
            names.append(task["taskName"])
            if task.get("playerGoofUps"):
                task["correctVolunteers"] = ["@samu"]
        with open(tasks_file, "w") as f:
            json.dump(tasks, f)
        rc, lines, report = play(pandal, "careful", 1, "--content", copy)
    where = "careful with the wrong leads"
    if rc != 0 or not report:
        return [f"{where}: no result screen (exit {rc})"]
    faults = []
    struck = [g for g in goofups(lines) if "Car Broke Down" not in g]
    if len(struck) < 3:
        faults.append(f"{where}: only {struck} struck")
    unfinished = [n for n in names if f"{n} is finished now" not in lines]
    if unfinished:
        faults.append(f"{where}: left halted or unfinished: {unfinished}")
    if any(l.startswith("Wrong Answer Given") for l in lines) or report["punishments"]:
        faults.append(f"{where}: {report}")
    return faults


def move_marks(ink):
    """Each "#good" moved to the next choice of its set (a set: the choices between gathers)."""
    lines = ink.split("\n")
    sets, current = [], []
    for i, line in enumerate(lines):
        if line.startswith("* ["):
            current.append(i)
        elif line.startswith("- ") or line.startswith("==="):
            sets.append(current)
            current = []
    sets.append(current)
    moved = 0
    for choices in sets:
        marked = [k for k, i in enumerate(choices) if " #good]" in lines[i]]
        if len(marked) != 1 or len(choices) < 2:
            continue
        k = marked[0]
        lines[choices[k]] = lines[choices[k]].replace(" #good]", "]")
        other = choices[(k + 1) % len(choices)]
        lines[other] = lines[other].replace("]", " #good]", 1)
        moved += 1
    return "\n".join(lines), moved


def check_marks(pandal):
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.join(here, "..", "..", "content")
    compiler = os.path.join(here, "..", "..", "tools", "ink-compile.js")
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "content")
        shutil.copytree(content, copy)
        total = 0
        for name in ("venue", "chat"):
            source = os.path.join(copy, "stories", name + ".ink")
            with open(source) as f:
                text, moved = move_marks(f.read())
            total += moved
            with open(source, "w") as f:
                f.write(text)
            subprocess.run(["node", compiler, source, os.path.join(copy, "stories", name + ".json")], check=True)
        rc, lines, report = play(pandal, "careful", 1, "--content", copy)
    wrong = sum(1 for l in lines if l.startswith("Wrong Answer Given"))
    if total < 10:
        return [f"marks: only {total} marked choices moved"]
    print(f"marks: {total} marks moved, {wrong} wrong answers")
    if rc != 0 or not report or wrong < 5:
        return [f"marks: with the marks moved, careful gave {wrong} wrong answers (exit {rc}, {report})"]
    return []


def main():
    pandal, what = sys.argv[1], sys.argv[2]
    faults = {"careful": check_careful, "idle": check_idle, "random": check_random,
              "goofups": check_goofups, "marks": check_marks}[what](pandal)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
