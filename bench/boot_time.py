#!/usr/bin/env python3
"""Boot to the first game frame, as a whole process: the median of N runs of
`vorsk --headless --frames 3 --data-dir D` minus the median of N runs of `vorsk --help`, for a
returning player (D holds the saves of an earlier run) and for a first run (D empty each time).

    bench/boot_time.py build/test/vorsk [--runs 10] [--sets 1]
    bench/boot_time.py BEFORE/vorsk AFTER/vorsk --runs 10 --sets 3

With several binaries every run goes through them in turn (and the three kinds of run in turn
within each), so a change in the machine's load falls on all of them alike. Each set prints the
load average at its start and every binary's medians.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1e3


def load_average():
    try:
        with open("/proc/loadavg") as f:
            return " / ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def one_set(binaries, runs, scratch):
    boot = ["--headless", "--frames", "3", "--data-dir"]
    returning = {}
    for k, vorsk in enumerate(binaries):
        returning[vorsk] = f"{scratch}/returning{k}"
        subprocess.run([vorsk] + boot + [returning[vorsk]], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
    times = {vorsk: ([], [], []) for vorsk in binaries}
    for i in range(runs):
        for k, vorsk in enumerate(binaries):
            help_ms, back_ms, first_ms = times[vorsk]
            help_ms.append(timed([vorsk, "--help"]))
            back_ms.append(timed([vorsk] + boot + [returning[vorsk]]))
            first = f"{scratch}/first{k}-{i}"
            first_ms.append(timed([vorsk] + boot + [first]))
            shutil.rmtree(first, ignore_errors=True)
    return {vorsk: tuple(statistics.median(t) for t in times[vorsk]) for vorsk in binaries}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("vorsk", nargs="+")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--sets", type=int, default=1)
    args = parser.parse_args()
    binaries = [os.path.abspath(v) for v in args.vorsk]
    scratch = tempfile.mkdtemp(prefix="vorsk-boot-")
    try:
        for s in range(args.sets):
            load = load_average()
            medians = one_set(binaries, args.runs, scratch)
            print(f"set {s + 1} of {args.sets}, {args.runs} runs each, load average at its start {load}")
            for vorsk, (h, b, f) in medians.items():
                if len(binaries) > 1:
                    print(f"  {vorsk}")
                print(f"    --help            median {h:7.1f} ms")
                print(f"    returning player  median {b:7.1f} ms  above --help {b - h:7.1f} ms")
                print(f"    first run         median {f:7.1f} ms  above --help {f - h:7.1f} ms")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
