#!/usr/bin/env python3
"""SIGTERM and SIGINT end a headless run the way the script's quit does: the frame finishes, the
final --dump is written and the exit code is 0.

  signal_test.py VORSK

The run is long (it would last hours); the signal is sent once its script has written a dump, so
it arrives while frames are running. The waits have generous limits so a hung run fails the test
instead of stalling it; nothing is asserted about how long anything takes.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile

from run_waits import WAIT, wait_for

vorsk = sys.argv[1]


failures = []
for sig in (signal.SIGTERM, signal.SIGINT):
    name = signal.Signals(sig).name
    with tempfile.TemporaryDirectory() as work:
        started, final = os.path.join(work, 'started.json'), os.path.join(work, 'final.json')
        script = os.path.join(work, 'script.txt')
        with open(script, 'w') as f:
            f.write(f'0.5 dump {started}\n')
        with open(os.path.join(work, 'stderr.txt'), 'w+') as err:
            run = subprocess.Popen([vorsk, '--headless', '--seed', '1', '--seconds', '100000', '--script', script,
                                    '--dump', final, '--data-dir', os.path.join(work, 'data')],
                                   stdout=subprocess.DEVNULL, stderr=err)
            problem = wait_for(started, run)
            if problem:
                run.kill()
                run.wait()
                failures.append(f'{name}: {problem}')
                continue
            run.send_signal(sig)
            try:
                code = run.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                run.kill()
                run.wait()
                failures.append(f'{name}: the run did not end after the signal')
                continue
            err.seek(0)
            log = err.read()
        if code != 0:
            failures.append(f'{name}: exit {code}, expected 0\n{log}')
            continue
        if f'Stopped by {name}' not in log:
            failures.append(f'{name}: the log does not say the signal stopped the run\n{log}')
        if not os.path.exists(final):
            failures.append(f'{name}: no final dump\n{log}')
            continue
        with open(started) as f:
            first = json.load(f)['frame']
        with open(final) as f:
            last = json.load(f)['frame']
        if last < first:
            failures.append(f'{name}: the final dump is frame {last}, before the one at 0.5 s ({first})')

if failures:
    sys.exit('\n'.join(failures))
print('SIGTERM and SIGINT each wrote the final dump and exited 0')
