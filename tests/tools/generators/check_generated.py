#!/usr/bin/env python3
"""usage: check_generated.py REPO_ROOT OUT_DIR

Runs each prefab generator into OUT_DIR and compares what it writes byte for
byte with the committed files, so a hand edit to a generated prefab fails here
until the generator makes it too.
"""
import filecmp
import os
import shutil
import subprocess
import sys

GENERATORS = ["tools/world/make-prefabs.py", "tools/dialogue/make-prefabs.py"]


def main(root, out):
    stale = 0
    for generator in GENERATORS:
        where = os.path.join(out, os.path.basename(os.path.dirname(generator)))
        shutil.rmtree(where, ignore_errors=True)
        subprocess.run([sys.executable, os.path.join(root, generator), "--out", where],
                       cwd=out, check=True)
        written = sorted(os.path.relpath(os.path.join(d, f), where)
                         for d, _, files in os.walk(where) for f in files)
        if not written:
            print(f"{generator}: wrote nothing")
            stale += 1
        for path in written:
            committed = os.path.join(root, path)
            if not os.path.exists(committed) or not filecmp.cmp(os.path.join(where, path), committed, shallow=False):
                print(f"{path}: not what {generator} makes; edit the generator and rerun it")
                stale += 1
        print(f"{generator}: {len(written)} file(s)")
    print(f"{stale} stale")
    return 1 if stale else 0


if __name__ == "__main__":
    os.makedirs(sys.argv[2], exist_ok=True)
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
