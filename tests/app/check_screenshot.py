#!/usr/bin/env python3
"""Renders the fixture scene with the desktop front end (on an ES 2 and on a GL 2.1 context)
and checks pixels of the screenshots; then has a driver script change the scene and take
its own screenshot.

usage: check_screenshot.py PANDAL CONTENT_DIR OUT_PNG
Each expected colour may differ by 1 per channel (rounding in the GL pipeline).
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

# (x, y from the top, (r, g, b), what it shows)
EXPECTED = [
    (10, 10, (32, 48, 64), "camera background"),
    (95, 130, (255, 0, 0), "red sprite"),
    (145, 130, (0, 255, 0), "green sprite (higher sorting order) over red"),
    (120, 280, (255, 255, 0), "white sprite tinted yellow"),
    (195, 280, (0, 0, 255), "blue sprite in a sorting group"),
    (245, 280, (255, 0, 255), "magenta over the blue: the group sorts below it despite blue's own order"),
    (400, 320, (255, 128, 0), "orange image, in the filled left half"),
    (520, 320, (32, 48, 64), "orange image, right of its fill"),
    (600, 320, (144, 152, 160), "white image at panel alpha 0.5 over the background"),
    (560, 110, (0, 255, 255), "scroll content inside its viewport"),
    (560, 190, (32, 48, 64), "scroll content below its viewport, clipped"),
    (560, 50, (32, 48, 64), "above the viewport"),
    (390, 108, (255, 255, 255), "inside the stem of the euro sign"),
    (412, 147, (255, 255, 255), "inside the lower arc of the euro sign"),
    (400, 98, (255, 255, 255), "inside the upper bar of the euro sign"),
    (420, 110, (32, 48, 64), "inside the bowl of the euro sign"),
]


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "expected 8-bit RGB or RGBA"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def render(pandal, content, out, extra, capture=True):
    command = [pandal, "--content", content, "--scene", "render", "--width", "640", "--height", "360"]
    command += (["--screenshot", out, "--frames", "3"] if capture else []) + extra
    # SDL's offscreen driver needs EGL; where the machine lacks it, a virtual X server serves.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    if subprocess.run(command, env=env, timeout=60).returncode == 0:
        return True
    if not shutil.which("xvfb-run"):
        print("no offscreen GL context and no xvfb-run")
        return False
    env["SDL_VIDEODRIVER"] = "x11"
    return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + command, env=env, timeout=60).returncode == 0


def check_scripted(pandal, content, out):
    script = out.replace(".png", ".script")
    shot = out.replace(".png", "-scripted.png")
    with open(script, "w") as f:
        f.write(f"frames 2\nset Canvas/Bar:Image.fillAmount 1\nscreenshot {shot}\nquit\n")
    # No --screenshot here: the script's quit alone must end the run.
    if not render(pandal, content, out, ["--script", script], capture=False):
        return [f"the scripted run did not finish"]
    if not os.path.exists(shot):
        return [f"the script's screenshot step did not write {shot}"]
    width, height, channels, rows = read_png(shot)
    got = tuple(rows[320][520 * channels:520 * channels + 3])
    if any(abs(g - w) > 1 for g, w in zip(got, (255, 128, 0))):
        return [f"scripted: the bar filled by the script is {got} at (520, 320), not orange"]
    return []


def check(out):
    width, height, channels, rows = read_png(out)
    if (width, height) != (640, 360):
        return [f"screenshot is {width}x{height}, not 640x360"]
    faults = []
    for x, y, want, what in EXPECTED:
        got = tuple(rows[y][x * channels:x * channels + 3])
        if any(abs(g - w) > 1 for g, w in zip(got, want)):
            faults.append(f"({x}, {y}) {what}: expected {want}, got {got}")
    return faults


def main():
    pandal, content, out = sys.argv[1:4]
    faults = []
    # The ES 2 context, then the desktop GL 2.1 fallback: the same pixels from both.
    for extra, suffix in (([], ""), (["--gl21"], "-gl21")):
        path = out.replace(".png", suffix + ".png")
        if not render(pandal, content, path, extra):
            faults.append(f"{' '.join(extra) or 'ES 2'}: the game did not write {path}")
            continue
        faults += [f"{' '.join(extra) or 'ES 2'} {fault}" for fault in check(path)]
    if os.path.exists(out.replace(".png", "-scripted.png")):
        os.remove(out.replace(".png", "-scripted.png"))
    faults += check_scripted(pandal, content, out)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
