#!/usr/bin/env python3
"""Runs a style check on a fixture and passes only when the check fails, naming exactly the
fixture's lines marked with a `// fault` comment (no more, no fewer, nothing in other files).

  expect_findings.py FIXTURE -- COMMAND...
"""
import re
import subprocess
import sys
from pathlib import Path

DIAGNOSTIC = re.compile(r"(?m)^(\S+?):(\d+):\d+: (?:error|warning): ")


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    fixture = Path(sys.argv[1]).resolve()
    result = subprocess.run(sys.argv[3:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = result.stdout.decode(errors="replace")

    expected = {n for n, line in enumerate(fixture.read_text().splitlines(), 1) if "// fault" in line}
    found, elsewhere = set(), []
    for name, line in DIAGNOSTIC.findall(output):
        if Path(name).resolve() == fixture:
            found.add(int(line))
        else:
            elsewhere.append(f"{name}:{line}")

    problems = []
    if result.returncode == 0:
        problems.append("the check passed a fixture with faults")
    if missed := sorted(expected - found):
        problems.append(f"faults not reported on lines {missed}")
    if extra := sorted(found - expected):
        problems.append(f"findings on lines without a fault: {extra}")
    if elsewhere:
        problems.append(f"findings outside the fixture: {elsewhere}")
    if not expected:
        problems.append(f"{fixture} marks no fault")
    if problems:
        print(output)
        print(f"{fixture.name}: " + "; ".join(problems))
        return 1
    print(f"{fixture.name}: the check fails, naming lines {sorted(found)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
