"""Waiting on a running vorsk for a file its script writes, shared by the tests that signal or
drive a live run. The limit is generous so a hung run fails its test instead of stalling it;
nothing is asserted about how long anything takes."""
import os
import time

WAIT = 120  # seconds before a run that never gets there counts as hung


def wait_for(path, process):
    """None once `path` exists, else why it never came."""
    deadline = time.monotonic() + WAIT
    while not os.path.exists(path):
        if process.poll() is not None:
            return f'vorsk ended ({process.returncode}) before writing {path}'
        if time.monotonic() > deadline:
            return f'no {path} after {WAIT} s'
        time.sleep(0.05)
    return None
