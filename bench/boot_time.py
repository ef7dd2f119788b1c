#!/usr/bin/env python3
"""Boot to the first game frame, as a whole process: the median of N runs of
`vorsk --headless --frames 3 --data-dir D` minus the median of N runs of `vorsk --help`, for a
returning player (D holds the saves of an earlier run) and for a first run (D empty each time).

    bench/boot_time.py build/test/vorsk [--runs 10]
"""
import argparse
import shutil
import statistics
import subprocess
import tempfile
import time


def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1e3


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("vorsk")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="vorsk-boot-")
    try:
        returning = f"{scratch}/returning"
        boot = [args.vorsk, "--headless", "--frames", "3", "--data-dir"]
        subprocess.run(boot + [returning], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        help_ms, back_ms, first_ms = [], [], []
        # Interleaved, so a change in the machine's load falls on all three alike.
        for i in range(args.runs):
            help_ms.append(timed([args.vorsk, "--help"]))
            back_ms.append(timed(boot + [returning]))
            first = f"{scratch}/first{i}"
            first_ms.append(timed(boot + [first]))
            shutil.rmtree(first, ignore_errors=True)
        h = statistics.median(help_ms)
        b = statistics.median(back_ms)
        f = statistics.median(first_ms)
        print(f"--help            median {h:7.1f} ms")
        print(f"returning player  median {b:7.1f} ms  above --help {b - h:7.1f} ms")
        print(f"first run         median {f:7.1f} ms  above --help {f - h:7.1f} ms")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
