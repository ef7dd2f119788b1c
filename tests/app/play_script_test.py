#!/usr/bin/env python3
"""The README's script example plays: docs/play.script, run headless as a new user would (a fresh
data folder), cleans the hotel, fights its spiders and buys an upgrade; Escape closes the popup,
one wheel notch zooms out a little; the records on disk hold the end of it. The README shows the
file's text verbatim.

  play_script_test.py VORSK SCRIPT README
"""
import json
import os
import subprocess
import sys
import tempfile

vorsk, script, readme = sys.argv[1:4]
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


with open(script) as f:
    text = f.read()
with open(readme) as f:
    expect('```\n' + text + '```\n' in f.read(), f'README.md shows {os.path.basename(script)} verbatim')

with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, 'data')
    run = subprocess.run([vorsk, '--headless', '--seed', '1', '--data-dir', data, '--script', script,
                          '--dump', 'final.json', '--log-level', 'warning'],
                         cwd=work, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit(f'vorsk exited {run.returncode}\n{run.stderr}')
    step = {}
    for name in ('cleaned', 'fought', 'bought', 'closed', 'final'):
        with open(os.path.join(work, name + '.json')) as f:
            step[name] = json.load(f)

    def hotel(d):
        return next(t for t in d['tiles'] if t['object'] == 'BuildingHotel')

    def squad(d, name):
        return next(s for s in d['squads'] if s['name'] == name)

    def saved(key):
        with open(os.path.join(data, 'Saves', key + '.data')) as f:
            return json.load(f)['Save']

    expect(hotel(step['cleaned'])['state'] == 'SpiderAttack', 'the workers clean the hotel: SpiderAttack')
    expect(squad(step['cleaned'], 'WorkersA')['area'] == 'BaseWorkersA', 'the workers walk home')
    expect(hotel(step['fought'])['state'] == 'Renovation', 'the soldiers win: Renovation')
    first = hotel(step['bought'])['upgrades'][0]
    expect(first['level'] == 1, 'the first upgrade is bought')
    expect(step['fought']['coins'] >= first['cost'], 'there were coins enough to buy it')
    expect(step['bought']['windows']['Popup']['window'] == 'UpgradeBuildPopup', 'the popup is open after the buy')
    expect(step['closed']['windows']['Popup']['window'] is None, 'Escape closes the popup')
    zoomed = step['closed']['camera']['zoom'] - step['bought']['camera']['zoom']
    expect(0 < zoomed < 4.5, f'one wheel notch zooms out a little, not to the limit ({zoomed:+.2f})')
    expect(saved('Hotel')['IndexState'] == 2, 'the quit saves Renovation')
    expect(saved('Hotel_' + first['id'])['LevelUpgrade'] == 1, 'the quit saves the level')
    expect(saved('PlayerModel')['coinsAmount'] == step['final']['coins'], 'the quit saves the coins')
    # A name that matches nothing, or a drag that ends on no area, is a warning naming the line.
    unplayed = [line for line in run.stderr.splitlines() if line.startswith('[W] ' + script + ':')]
    expect(not unplayed, 'every line plays: ' + '; '.join(unplayed))

for f in failures:
    print('FAILED:', f)
sys.exit(1 if failures else 0)
