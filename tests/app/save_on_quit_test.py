#!/usr/bin/env python3
"""Nothing bought is lost: after a purchase, every way a run ends leaves on disk the coins, the
building states and the upgrade levels of its last snapshot, with no focus event at all, and the
log file has the stop and every line standard error showed. A run killed without warning
(SIGKILL) has what the 30 s periodic save wrote.

  save_on_quit_test.py VORSK

The signal cases wait for a dump the script writes, then signal; the waits have generous limits
so a hung run fails the test instead of stalling it. Nothing is asserted about how long anything
takes.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile

from run_waits import WAIT, wait_for

vorsk = sys.argv[1]
STATES = ['Radiation', 'SpiderAttack', 'Renovation', 'Upgrade']
PURCHASE = '3.0 tap-object BuildingHotel\n5.5 click BuyButton\n'


def record(data, key):
    with open(os.path.join(data, 'Saves', key + '.data')) as f:
        return json.load(f)['Save']


def differences(snapshot, data, coins=True):
    """What the saved records say otherwise than the snapshot."""
    found = []
    if coins and record(data, 'PlayerModel')['coinsAmount'] != snapshot['coins']:
        found.append(f"coins: saved {record(data, 'PlayerModel')['coinsAmount']}, snapshot {snapshot['coins']}")
    for tile in snapshot['tiles']:
        saved = STATES[record(data, tile['name'])['IndexState']]
        if saved != tile['state']:
            found.append(f"{tile['name']}: saved {saved}, snapshot {tile['state']}")
        for upgrade in tile['upgrades']:
            key = tile['name'] + '_' + upgrade['id']
            level = record(data, key)['LevelUpgrade']
            if level != upgrade['level']:
                found.append(f'{key}: saved level {level}, snapshot {upgrade["level"]}')
    return found


def log_file_problem(data, stderr_text):
    """The log file has the stop and every line standard error showed (warnings and errors),
    in the same order: nothing written while the process wound down is lost."""
    with open(os.path.join(data, 'vorsk.log')) as f:
        lines = f.read().splitlines()
    if not any(line.startswith('[I] Stopped ') for line in lines):
        return 'the log file has no "Stopped" line'
    filed = [line for line in lines if line.startswith(('[W] ', '[E] '))]
    shown = stderr_text.splitlines()
    if filed != shown:
        return f'the log file\'s warnings end with {filed[-2:]!r}, standard error with {shown[-2:]!r}'
    return None


def bought(snapshot):
    return sum(u['level'] for t in snapshot['tiles'] for u in t['upgrades'])


# name, script lines after the purchase, extra options, how the run ends
# ('exit', 'signal' or 'kill'), the dump to compare with, whether the coins must match it.
CASES = [
    ('the script\'s quit', '7.0 quit\n', [], 'exit', 'final', True),
    ('the end of --seconds', '', ['--seconds', '7'], 'exit', 'final', True),
    ('the end of --frames', '', ['--frames', '420'], 'exit', 'final', True),
    ('SIGTERM', '6.5 dump {mark}\n', ['--seconds', '100000'], signal.SIGTERM, 'final', True),
    ('SIGINT', '6.5 dump {mark}\n', ['--seconds', '100000'], signal.SIGINT, 'final', True),
    ('pause true, then SIGKILL', '6.5 pause true\n6.5 dump {mark}\n', ['--seconds', '100000'], 'kill', 'mark',
     True),
    # Coins go on changing after the periodic save at 30 s; the purchase is written by it.
    ('SIGKILL after the 30 s save', '31 dump {mark}\n', ['--seconds', '100000'], 'kill', 'mark', False),
]

failures = []
for name, tail, options, end, compare, coins in CASES:
    with tempfile.TemporaryDirectory() as work:
        data, mark, final = (os.path.join(work, n) for n in ('data', 'mark.json', 'final.json'))
        script = os.path.join(work, 'script.txt')
        with open(script, 'w') as f:
            f.write(PURCHASE + tail.format(mark=mark))
        command = [vorsk, '--headless', '--seed', '1', '--script', script, '--dump', final, '--data-dir', data,
                   '--log-level', 'warning'] + options
        with open(os.path.join(work, 'stderr.txt'), 'w+') as err:
            run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)
            if end != 'exit':
                problem = wait_for(mark, run)
                if problem:
                    run.kill()
                    run.wait()
                    failures.append(f'{name}: {problem}')
                    continue
                run.send_signal(signal.SIGKILL if end == 'kill' else end)
            try:
                code = run.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                run.kill()
                run.wait()
                failures.append(f'{name}: the run did not end')
                continue
            err.seek(0)
            log = err.read()
        if end != 'kill' and code != 0:
            failures.append(f'{name}: exit {code}\n{log}')
            continue
        with open(mark if compare == 'mark' else final) as f:
            snapshot = json.load(f)
        if bought(snapshot) != 1:
            failures.append(f'{name}: the script bought {bought(snapshot)} levels, expected 1\n{log}')
            continue
        found = differences(snapshot, data, coins)
        if end != 'kill':
            problem = log_file_problem(data, log)
            if problem:
                found.append(problem)
        if found:
            failures.append(f'{name}: ' + '; '.join(found))
        else:
            print(f'{name}: the records on disk match the snapshot')

if failures:
    sys.exit('\n'.join(failures))
