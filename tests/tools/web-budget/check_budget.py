#!/usr/bin/env python3
"""usage: check_budget.py WEB_DIR LIMIT_BYTES

A player's first download is what the server sends: the brotli copies the
build makes beside pandal.wasm and each pandal*.js and pandal*.data (the browser
test's own package aside). Prints each file's size and its brotli
size, and the sum; fails above the limit, or when a file has no brotli copy.
"""
import glob
import os
import sys

web, limit = sys.argv[1], int(sys.argv[2])
if not os.path.exists(os.path.join(web, 'pandal.wasm')):
    print(f'no web build in {web}; skipped')
    sys.exit(77)
files = ['pandal.wasm'] + sorted(
    os.path.basename(p) for p in glob.glob(os.path.join(web, 'pandal*.js')) + glob.glob(os.path.join(web, 'pandal*.data'))
    if not os.path.basename(p).startswith('pandal-test'))
total = 0
missing = []
for name in files:
    path = os.path.join(web, name)
    if not os.path.exists(path + '.br'):
        missing.append(name)
        continue
    packed = os.path.getsize(path + '.br')
    total += packed
    print(f'{name}: {os.path.getsize(path)} bytes, {packed} as brotli')
for name in missing:
    print(f'{name} has no brotli copy ({name}.br): the server would send it whole')
print(f'download: {total} bytes as brotli of at most {limit}')
sys.exit(0 if total <= limit and not missing else 1)
