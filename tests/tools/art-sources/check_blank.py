#!/usr/bin/python3
"""usage: check_blank.py REPO_ROOT OUT_DIR
A sheet drawn without gdk-pixbuf's SVG loader (as on a machine without librsvg2-common) comes
out blank without a word from rsvg-convert: the art tool refuses it, naming the source, and
keeps the sheet drawn before it.
Skipped (77) without rsvg-convert or python3-pil."""
import json
import os
import shutil
import subprocess
import sys

root, out = sys.argv[1], os.path.abspath(sys.argv[2])
if not shutil.which('rsvg-convert') or subprocess.run([sys.executable, '-c', 'import PIL']).returncode:
    print('no rsvg-convert or python3-pil; skipped')
    sys.exit(77)

src = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'blank', 'src')
sheet = {'name': 'dots', 'sprites': [{'id': 'dot', 'svg': 'dot.svg'}]}
no_loaders = os.path.join(out, 'no-loaders.cache')
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
open(no_loaders, "w").close()
# (what, extra environment, exit status, the last line said)
CASES = [
    ('with the loader', {}, 0, ''),
    ('without the loader', {'GDK_PIXBUF_MODULE_FILE': no_loaders}, 1,
     'dots.png at 1x: sprite dot from dot.svg renders fully transparent'),
]
build = ('import json, sys; sys.path.insert(0, sys.argv[1]); import sheets; '
         'sheets.build_sheet(json.loads(sys.argv[2]), sys.argv[3], sys.argv[4], None)')
faults, good = [], None
for what, env, status, line in CASES:
    got = subprocess.run([sys.executable, '-c', build, os.path.join(root, 'tools', 'art'), json.dumps(sheet),
                          src, os.path.join(out, 'art')], env=dict(os.environ, **env),
                         capture_output=True, text=True)
    said = (got.stderr.strip().splitlines() or [''])[-1]
    if got.returncode != status or said != line:
        faults.append(f'{what}: exit {got.returncode}, said {got.stderr.strip()!r}; wanted exit {status}, {line!r}')
    # A refused sheet leaves the one drawn before it.
    with open(os.path.join(out, 'art', 'dots.png'), 'rb') as f:
        drawn = f.read()
    if status == 0:
        good = drawn
    elif drawn != good:
        faults.append(f'{what}: the refused sheet replaced the good dots.png')
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
