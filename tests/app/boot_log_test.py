#!/usr/bin/env python3
"""The boot log of a first run and of a returning player, line for line against the recorded
ones: type names, texts and order must not change (log readers and tools rely on them). Timings
and the data folder are masked.

  boot_log_test.py VORSK GOLDEN_DIR [--update]
"""
import os
import re
import subprocess
import sys
import tempfile

vorsk, golden = sys.argv[1], sys.argv[2]
update = '--update' in sys.argv[3:]


def normalise(text, data):
    text = text.replace(data, '<data>')
    return re.sub(r'\b\d+(\.\d+)? ?ms\b', 'Nms', text)


failed = False
with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, 'data')
    for name in ('first', 'returning'):
        run = subprocess.run([vorsk, '--headless', '--seed', '42', '--frames', '3', '--data-dir', data,
                              '--log-level', 'info'], capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            sys.exit(f'vorsk exited {run.returncode}:\n{run.stderr}')
        got = normalise(run.stderr, data)
        path = os.path.join(golden, f'boot_log_{name}.txt')
        if update:
            with open(path, 'w') as f:
                f.write(got)
            continue
        with open(path) as f:
            want = f.read()
        if got != want:
            failed = True
            a, b = want.splitlines(), got.splitlines()
            for i in range(max(len(a), len(b))):
                if i >= len(a) or i >= len(b) or a[i] != b[i]:
                    print(f'{name} run, line {i + 1}:\n  recorded: {a[i] if i < len(a) else "<none>"}\n'
                          f'  now:      {b[i] if i < len(b) else "<none>"}')
                    break
        else:
            print(f'{name} run: {len(got.splitlines())} lines as recorded')
sys.exit(1 if failed else 0)
