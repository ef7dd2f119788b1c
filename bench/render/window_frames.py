#!/usr/bin/env python3
"""The game's frame in a window on software GL, against a bare clear+swap of the same size.

For each size, in one run under one Xvfb server: `clear_swap W H` (clear, swap, wait for the GPU,
paced to 60 fps), then `vorsk --stats` with the hotel's upgrade popup open (the hotel outlined)
from 2 s to the end. The game's figure is its frame (simulation + submission + presentation) over
the 4 s intervals after the popup opened: the frame-weighted mean, and the largest interval p95.

    bench/render/window_frames.py --build build/test [--build OTHER] [--runs 5] [--sizes 1280x720,720x1280]

Prints one line per run, size and build, then the medians over the runs. Several builds (before
and after a change) take turns within each run, so a change in the machine's load hits them alike.
Needs Xvfb and Mesa.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

STATS = re.compile(r"Frame stats \(last ([\d.]+) s, (\d+) frames\): frame ([\d.]+)/([\d.]+) ms, "
                   r"simulation [\d.]+/[\d.]+, submission ([\d.]+)/[\d.]+ \(outline ([\d.]+)/[\d.]+\)")
CLEAR = re.compile(r"clear\+swap \d+x\d+: (\d+) frames, mean ([\d.]+) ms, p95 ([\d.]+) ms")
INTERVAL = 4.0
POPUP_AT = 2.0
INTERVALS = 3  # after the first, which holds the boot and the popup opening


def start_xvfb(width, height):
    """An Xvfb server on a free display; returns (process, display)."""
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        sys.exit("window_frames: Xvfb did not start")
    return proc, ":" + number


def clear_swap(tool, env, w, h):
    out = subprocess.run([tool, str(w), str(h), "5"], env=env,
                         capture_output=True, text=True, check=True).stdout
    m = CLEAR.search(out)
    if not m:
        sys.exit("window_frames: no figure from clear_swap: " + out)
    return float(m.group(2)), float(m.group(3))


def game(build, env, w, h, work):
    script = os.path.join(work, "popup.script")
    with open(script, "w") as f:
        f.write(f"{POPUP_AT} tap-object BuildingHotel\n{INTERVAL * (INTERVALS + 1) + 0.5} quit\n")
    data = tempfile.mkdtemp(dir=work)
    proc = subprocess.run([os.path.join(build, "vorsk"), "--data-dir", data, "--size", f"{w}x{h}", "--script",
                           script, "--stats", "--stats-every", str(INTERVAL), "--log-level", "info"],
                          env=env, capture_output=True, text=True)
    lines = [STATS.search(l) for l in (proc.stdout + proc.stderr).splitlines()]
    lines = [m for m in lines if m]
    # A slow boot on a busy machine can leave one interval fewer; one after the first is enough.
    if proc.returncode != 0 or len(lines) < 2:
        sys.exit(f"window_frames: vorsk exited {proc.returncode} with {len(lines)} stats lines:\n{proc.stderr[-2000:]}")
    steady = lines[1:INTERVALS + 1]
    frames = sum(int(m.group(2)) for m in steady)
    mean = sum(int(m.group(2)) * float(m.group(3)) for m in steady) / frames
    p95 = max(float(m.group(4)) for m in steady)
    outline = sum(int(m.group(2)) * float(m.group(6)) for m in steady) / frames
    return mean, p95, outline, frames


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True, action="append",
                    help="build folder with vorsk and bench/render/clear_swap (repeat to compare builds)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="1280x720,720x1280,1170x2532")
    args = ap.parse_args()
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    xvfb, display = start_xvfb(max(w for w, _ in sizes), max(h for _, h in sizes))
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
    # One reference program for every build (a build from before it existed has none).
    tools = [os.path.join(b, "bench/render/clear_swap") for b in args.build]
    tool = next((t for t in tools if os.path.exists(t)), None)
    if not tool:
        sys.exit("window_frames: no bench/render/clear_swap in " + ", ".join(args.build))
    results = {(b, s): [] for b in args.build for s in sizes}
    try:
        with tempfile.TemporaryDirectory() as work:
            for run in range(args.runs):
                for w, h in sizes:
                    for build in args.build:
                        load = os.getloadavg()[0]
                        ref, ref95 = clear_swap(tool, env, w, h)
                        mean, p95, outline, frames = game(build, env, w, h, work)
                        results[(build, (w, h))].append((mean, p95, outline, ref, mean / ref))
                        print(f"run {run + 1} {w}x{h} {build}: frame {mean:.2f}/{p95:.2f} ms (mean/p95, {frames} "
                              f"frames), outline {outline:.2f} ms, clear+swap {ref:.2f}/{ref95:.2f} ms, "
                              f"ratio {mean / ref:.1f}, load {load:.1f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"median of {args.runs} runs, load average now {os.getloadavg()}:")
    for (build, (w, h)), rows in results.items():
        med = [statistics.median(r[i] for r in rows) for i in range(5)]
        print(f"  {w}x{h} {build}: frame {med[0]:.2f}/{med[1]:.2f} ms (mean/p95), outline {med[2]:.2f} ms, "
              f"clear+swap {med[3]:.2f} ms, ratio {med[4]:.1f}")


if __name__ == "__main__":
    main()
