"""A reopened building pays: over 300 s of seeded play, the same run earns more when the Hotel is
at Upgrade (its own see points open) than when it is still in Radiation.

  check_payoff.py VORSK [SEED...]      (default: seeds 1 and 2)"""
import json
import os
import subprocess
import sys
import tempfile

vorsk = sys.argv[1]
seeds = [int(s) for s in sys.argv[2:]] or [1, 2]
work = tempfile.mkdtemp(prefix="vorsk-payoff-")
RECORD = '{"BuildVersionData":{"Version":"0.1.0","BuildNumber":1},"SaveVersion":0,"Save":{"IndexState":%d}}'


def earned(seed, hotel_state):
    data = os.path.join(work, "data-%d-%d" % (seed, hotel_state))
    os.makedirs(os.path.join(data, "Saves"))
    with open(os.path.join(data, "Saves", "Hotel.data"), "w") as f:
        f.write(RECORD % hotel_state)
    out = os.path.join(work, "dump-%d-%d.json" % (seed, hotel_state))
    subprocess.run([vorsk, "--headless", "--seconds", "300", "--seed", str(seed), "--data-dir", data,
                    "--log-level", "error", "--dump", out], check=True)
    with open(out) as f:
        d = json.load(f)
    return d["coins"] - 10000, d["visitorsServed"]


failures = []
for seed in seeds:
    closed, served_closed = earned(seed, 0)
    reopened, served_reopened = earned(seed, 3)
    print("seed %d: %d coins with the Hotel in Radiation, %d with it reopened" % (seed, closed, reopened))
    if not reopened > closed:
        failures.append("seed %d: the reopened Hotel earns %d, not more than %d" % (seed, reopened, closed))
    if served_closed <= 0:
        failures.append("seed %d: no visitor served" % seed)
for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
