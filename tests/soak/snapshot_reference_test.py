#!/usr/bin/env python3
"""Seeded runs end in the recorded state snapshot, byte for byte: the soak player (seed 42, 300 s
of game time) and a short scripted play (seed 42). A change that must not alter what the game does
(caching, culling) keeps both; a change that alters it on purpose (how visitors walk) records new
ones with --update and says why in its commit.

  snapshot_reference_test.py VORSK_SOAK VORSK ASSETS REFERENCE_DIR [--update]
"""
import difflib
import os
import subprocess
import sys
import tempfile

soak, vorsk, assets, reference = sys.argv[1:5]
update = '--update' in sys.argv[5:]
here = os.path.dirname(os.path.abspath(__file__))


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f'{command[0]} exited {done.returncode}:\n{done.stdout}\n{done.stderr}')


failed = False
with tempfile.TemporaryDirectory() as work:
    runs = {
        'soak_seed42_300s.json': [soak, '--seed', '42', '--minutes', '5', '--assets', assets,
                                  '--data-dir', os.path.join(work, 'soak'),
                                  '--dump', os.path.join(work, 'soak_seed42_300s.json')],
        'scripted_seed42.json': [vorsk, '--headless', '--seed', '42', '--assets', assets,
                                 '--data-dir', os.path.join(work, 'play'),
                                 '--script', os.path.join(here, 'reference', 'play.script'),
                                 '--dump', os.path.join(work, 'scripted_seed42.json')],
    }
    for name, command in runs.items():
        run(command)
        with open(os.path.join(work, name)) as f:
            got = f.read()
        path = os.path.join(reference, name)
        if update:
            with open(path, 'w') as f:
                f.write(got)
            continue
        with open(path) as f:
            want = f.read()
        if got != want:
            failed = True
            diff = difflib.unified_diff(want.splitlines(), got.splitlines(), 'recorded', 'this run',
                                        lineterm='', n=2)
            print(f'{name} differs:\n' + '\n'.join(list(diff)[:80]))
sys.exit(1 if failed else 0)
