#!/usr/bin/env python3
"""usage: check_budget.py WEB_DIR LIMIT_BYTES

Prints each file's size and its gzip size, and the sum; fails above the limit.
"""
import gzip
import os
import sys

web, limit = sys.argv[1], int(sys.argv[2])
files = ['pandal.js', 'pandal.wasm', 'pandal.data']
if not all(os.path.exists(os.path.join(web, f)) for f in files):
    print(f'no web build in {web}; skipped')
    sys.exit(77)
total = 0
for name in files:
    with open(os.path.join(web, name), 'rb') as f:
        raw = f.read()
    packed = len(gzip.compress(raw, 9, mtime=0))
    total += packed
    print(f'{name}: {len(raw)} bytes, {packed} gzipped')
print(f'download: {total} bytes gzipped of at most {limit}')
sys.exit(0 if total <= limit else 1)
