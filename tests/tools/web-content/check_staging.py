#!/usr/bin/env python3
"""Stages the shipped content as the web build does and checks what lands there.

usage: check_staging.py STAGE_SCRIPT CONTENT_DIR OUT_DIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys

stage, content, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
# A file left from an earlier staging that the content no longer has must go.
os.makedirs(os.path.join(out, 'art'))
open(os.path.join(out, 'art', 'gone.png'), 'wb').close()
subprocess.run([stage, content, out], check=True)

faults = []
staged = {os.path.relpath(os.path.join(d, f), out) for d, _, files in os.walk(out) for f in files}
for rel in sorted(staged):
    if rel.endswith('.ink') or rel == 'demo.script' or rel.startswith(('art/src/', 'art/hd/', 'audio/src/')):
        faults.append(f'{rel}: a source or test file was packed')
for rel in sorted(staged):
    if rel.startswith('audio/') and not rel.endswith('.ogg'):
        faults.append(f'{rel}: sounds ship as Ogg Vorbis (tools/art/regenerate sounds)')
if 'art/gone.png' in staged:
    faults.append('art/gone.png: a file the content no longer has stayed')
if 'fonts/DejaVuSans.ttf' in staged:
    faults.append('fonts/DejaVuSans.ttf: the tests\' font was packed')


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


with open(os.path.join(content, 'art', 'src', 'sheets.json'), encoding='utf-8') as f:
    sheets = json.load(f)['sheets']
for sheet in sheets:
    name = sheet['name']
    one = png_size(os.path.join(content, 'art', name + '.png'))
    got = png_size(os.path.join(out, 'art', name + '.png'))
    want = tuple(2 * v for v in one) if sheet.get('web') == 'hd' else one
    if got != want:
        faults.append(f'art/{name}.png: {got[0]}x{got[1]}, expected {want[0]}x{want[1]}')
    with open(os.path.join(out, 'art', name + '.sheet.json'), encoding='utf-8') as f:
        ppu = json.load(f)['pixelsPerUnit']
    if ppu != sheet.get('pixelsPerUnit', 100) * (2 if sheet.get('web') == 'hd' else 1):
        faults.append(f'art/{name}.sheet.json: pixelsPerUnit {ppu} does not match its picture')

for name in os.listdir(os.path.join(content, 'fonts')):
    if name.endswith('.ttf') and f'fonts/{name}' in staged:
        full = os.path.getsize(os.path.join(content, 'fonts', name))
        cut = os.path.getsize(os.path.join(out, 'fonts', name))
        if not cut < full:
            faults.append(f'fonts/{name}: not cut ({cut} of {full} bytes)')
for must in ('scenes/festival.json', 'audio/calm.ogg', 'fonts/Baloo2-Medium.ttf'):
    if must not in staged:
        faults.append(f'{must}: missing')

for fault in faults:
    print(fault)
print(f'web content: {len(staged)} file(s), {len(faults)} fault(s)')
sys.exit(1 if faults else 0)
