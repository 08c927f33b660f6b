#!/usr/bin/env python3
"""A festival saved at a frame and resumed ends exactly as the unbroken run.

    resume.py PANDAL

For each row the bot plays a seed to the frame, saves (exit 4), and a second
run resumes from the save. The save must show what the row says is going on at
that frame (so the table keeps testing what it names as the game changes), and
the resumed run's log from there on and its report (but for the wall time) must
equal the unbroken run's, byte for byte.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from savecheck import report

# strategy, seed, the first frame, what must be going on (a driver check the
# save waits for from that frame on, so the rows follow the game as it changes)
STAGE = "expect-active Tasks/Stage yes"
DAY_END = "expect-active HUD/Notification yes"
TALK = "expect Dialogue/Venue:InkWrapperVenue.storyRunning true"
CHAT = "expect Dialogue/Chat:InkWrapper.storyRunning true"
DRAG = "expect Puzzles/Jigsaw/Piece7:piecesScript.Selected true"
ROWS = [
    ("careful", 1, 300, None, "scheduling"),
    ("careful", 1, 700, None, "any"),
    ("careful", 1, 600, TALK, "conversation"),
    ("careful", 1, 600, DRAG, "jigsaw-drag"),
    ("careful", 1, 900, STAGE, "stage-card"),
    ("careful", 1, 1400, TALK, "conversation"),
    ("careful", 1, 2000, CHAT, "conversation"),
    ("careful", 1, 2000, DAY_END, "day-end"),
    ("careful", 1, 4000, DAY_END, "day-end"),
    ("careful", 1, 5000, STAGE, "stage-card"),
    ("idle", 2, 2000, None, "any"),
    ("random", 3, 1500, None, "any"),  # a random player may never finish: its runs stop at 8000 frames
]
CAP = {"random": ["--frames", "8000"]}


def load(path):
    text = open(path, encoding="utf-8").read()
    return json.loads(text[text.index("\n") + 1:])


def components(state):
    """Each component as (type, fields), from the save's [type, flags, fields, extra] or its type alone."""
    entries = [c if isinstance(c, list) else [c, 7] for c in state["components"]]
    return [(state["types"][c[0]], c[2] if len(c) > 2 else {}) for c in entries]


def types_dragged(state):
    """What the fingers down hold: the jigsaw takes its pieces from the pointer itself."""
    return {t for t, f in components(state) if t == "piecesScript" and f.get("Selected")}


def going_on(state, when):
    kinds = set()
    if state["meta"]["day"] == 0:
        kinds.add("scheduling")
    if any(t.startswith("InkWrapper") and f.get("storyRunning") for t, f in components(state)):
        kinds.add("conversation")
    fingers = any(p[3] for p in state["systems"]["input"]["pointers"])
    if fingers and "piecesScript" in types_dragged(state):
        kinds.add("jigsaw-drag")
    # The save names no objects (it writes only how they differ from the scene as
    # built): that a card or box is shown is the driver's check the save waited for.
    if when == STAGE:
        kinds.add("stage-card")
    if when == DAY_END:
        kinds.add("day-end")
    return kinds


def run(pandal, strategy, seed, *extra):
    done = subprocess.run([pandal, "--headless", "--autoplay", "--strategy", strategy, "--seed", str(seed), "--trace",
                           *CAP.get(strategy, []), *extra], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    return done.returncode, done.stdout.decode("utf-8", "replace").splitlines()


def without_wall(line):
    report = json.loads(line)
    report.pop("wallSeconds", None)
    return report


def check(pandal, unbroken, row, folder):
    strategy, seed, frame, when, kind = row
    where = f"{strategy} seed {seed} from frame {frame}" + (f" when {when}" if when else "")
    saves = os.path.join(folder, f"{strategy}-{seed}-{frame}-{ROWS.index(row)}")
    rc, before = run(pandal, strategy, seed, "--save-dir", saves, "--save-at-frame", str(frame),
                     *(["--save-when", when] if when else []))
    if rc != 4:
        return [f"{where}: saving exited {rc}, not 4"]
    faults = []
    state = load(os.path.join(saves, "festival.save"))
    kinds = going_on(state, when)
    if kind != "any" and kind not in kinds:
        faults.append(f"{where}: the save shows {sorted(kinds)}, not {kind}")
    rc, after = run(pandal, strategy, seed, "--save-dir", saves, "--resume")
    marks = [i for i, line in enumerate(after) if line.startswith("Resumed at frame ")]
    if rc not in (0, 3) or not marks:
        return faults + [f"{where}: resuming exited {rc}: {after[-3:]}"]
    full = unbroken[(strategy, seed)]
    if full[:len(before)] != before:
        faults.append(f"{where}: the saving run's log is not the unbroken run's up to the frame")
    expected, got = full[len(before):], after[marks[0] + 1:]
    if without_wall(expected[-1]) != without_wall(got[-1]):
        faults.append(f"{where}: report {got[-1]} differs from the unbroken {expected[-1]}")
    for i, (a, b) in enumerate(zip(expected[:-1], got[:-1])):
        if a != b:
            faults.append(f"{where}: log line {len(before) + i + 1} after resuming is '{b}', unbroken '{a}'")
            break
    if len(expected) != len(got):
        faults.append(f"{where}: {len(got)} log lines after resuming, {len(expected)} unbroken")
    return faults


def main():
    pandal = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="pandal-resume-")
    try:
        with ThreadPoolExecutor(8) as pool:
            seeds = sorted({(r[0], r[1]) for r in ROWS})
            # With saves of its own, as the others have: the title offers Continue once one is kept.
            unbroken = dict(zip(seeds, pool.map(
                lambda s: run(pandal, *s, "--save-dir", os.path.join(folder, f"unbroken-{s[0]}-{s[1]}"))[1], seeds)))
            faults = [f for fs in pool.map(lambda r: check(pandal, unbroken, r, folder), ROWS) for f in fs]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return report(faults, f"{len(ROWS)} saved frames, ")


if __name__ == "__main__":
    sys.exit(main())
