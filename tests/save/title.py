#!/usr/bin/env python3
"""The title and the pause, as a player meets them, with a saved festival kept.

    title.py PANDAL

A festival saved by the bot at frame 1500 (day 1, the clock running) is kept in
a folder, and the headless game runs driver scripts on the title and the
festival with that folder: Continue shows the saved day and time and goes on
from the save; New festival clears it; an unreadable save is kept aside with the
one line for the player; the pause button stops the clock, saves, and Resume
lets it run again.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from savecheck import encode, report

UNREADABLE = "Your saved festival could not be read, so a new one begins."


def script(pandal, saves, scene, lines, spread=False):
    path = os.path.join(saves, "..", "step.script")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    done = subprocess.run([pandal, "--headless", "--scene", scene, "--save-dir", saves, "--script", path] +
                          (["--spread-builds"] if spread else []),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def main():
    pandal = sys.argv[1]
    top = tempfile.mkdtemp(prefix="pandal-title-")
    faults = []

    def check(name, rc, log):
        if rc != 0:
            faults.append(f"{name}: {log.strip().splitlines()[-1] if log.strip() else rc}")

    try:
        good = os.path.join(top, "good")
        rc = subprocess.run([pandal, "--headless", "--autoplay", "--seed", "1", "--quiet", "--save-dir", good,
                             "--save-at-frame", "1500"]).returncode
        if rc != 4:
            print(f"the save was not made (exit {rc})")
            return 1
        saved = open(os.path.join(good, "festival.save"), "rb").read()
        meta = json.loads(saved.split(b"\n", 1)[1])["meta"]
        minute = int(meta["minute"]) % (24 * 60)
        when = "Day %d, %02d:%02d" % (meta["day"], minute // 60, minute % 60)

        def fresh(name, data=saved):
            folder = os.path.join(top, name, "saves")
            os.makedirs(folder)
            if data is not None:
                with open(os.path.join(folder, "festival.save"), "wb") as out:
                    out.write(data)
            return folder

        empty = fresh("none", None)
        check("no save", *script(pandal, empty, "title", [
            "frames 2", "expect-active Canvas/Play yes", "expect-active Canvas/Continue no",
            "expect-active Canvas/NewFestival no"]))

        # Tapped at once, and once the title has built the festival ahead; built over frames as
        # the web does, tapped while half built and once built.
        for name, frames, spread in [("continue", 2, False), ("continue, the festival readied", 60, False),
                                     ("continue, the festival half built", 60, True),
                                     ("continue, the festival built over frames", 8000, True)]:
            kept = fresh(name)
            check(name, *script(pandal, kept, "title", spread=spread, lines=[
                f"frames {frames}", "expect-active Canvas/Play no", "expect-active Canvas/Continue yes",
                f"expect Canvas/Continue/SavedAt:Text.text \"{when}\"", "tap Canvas/Continue", "frames 2",
                f"expect @inGameMinute.Value {meta['minute']:g}", "expect Clock:TaskMaster.isTimerOn true"]))

        # New festival at once, and while the title is half way through building the saved one.
        for name, frames, spread in [("new festival", 2, False), ("new festival, the saved one half built", 60, True)]:
            new = fresh(name)
            rc, log = script(pandal, new, "title", [f"frames {frames}", "tap Canvas/NewFestival", "frames 2",
                                                    "expect @dayCount.Value 0"], spread=spread)
            check(name, rc, log)
            if os.path.exists(os.path.join(new, "festival.save")):
                faults.append(f"{name}: the save is still there")

        cut = fresh("cut", saved[:len(saved) // 2])
        rc, log = script(pandal, cut, "title", [
            "frames 2", "expect-active Canvas/Play yes", "expect-active Canvas/Notice yes",
            f"expect Canvas/Notice:Text.text \"{UNREADABLE}\""])
        check("cut-off save", rc, log)
        if "The saved festival could not be read: " not in log:
            faults.append("cut-off save: the log does not say why")
        if not os.path.exists(os.path.join(cut, "festival.bad")) or os.path.exists(os.path.join(cut, "festival.save")):
            faults.append("cut-off save: not kept aside")

        # Whole and checked, but a component names an object the festival does not have: refused while it
        # is put back, after the shared records were (the day among them), which are then as they were.
        body = saved.split(b"\n", 1)[1]
        at = body.index(b'"components":')
        body = body[:at] + body[at:].replace(b'"#', b'"#999/', 1)
        wrong = fresh("wrong", encode(body))
        rc, log = script(pandal, wrong, "title", [
            "frames 2", "tap Canvas/Continue", "frames 3", "expect @dayCount.Value 0",
            "expect-active Pause/Notice yes", f"expect Pause/Notice/Box/Message:Text.text \"{UNREADABLE}\"",
            "tap Pause/Notice/Box/Ok", "frames 2", "expect-active Pause/Notice no"])
        check("unloadable save", rc, log)

        # At frame 1200 nothing stands over the HUD (at 1500 a picture quiz does).
        paused = fresh("pause", None)
        rc = subprocess.run([pandal, "--headless", "--autoplay", "--seed", "1", "--quiet", "--save-dir", paused,
                             "--save-at-frame", "1200"]).returncode
        stamp = os.path.getmtime(os.path.join(paused, "festival.save"))
        rc, log = script(pandal, paused, "title", [
            "frames 2", "tap Canvas/Continue", "frames 2", "tap Pause/Button/Pause", "frames 2",
            "expect-active Pause/Panel yes", "set @inGameMinute.Value 2500", "frames 300",
            "expect @inGameMinute.Value 2500", "tap Pause/Panel/Box/Resume", "frames 600",
            "expect-active Pause/Panel no", "expect @inGameMinute.Value 2510"])
        check("pause", rc, log)
        if os.path.getmtime(os.path.join(paused, "festival.save")) == stamp:
            faults.append("pause: nothing was saved")
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return report(faults)


if __name__ == "__main__":
    sys.exit(main())
