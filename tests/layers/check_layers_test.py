#!/usr/bin/env python3
"""The layer check on small module trees: a clean map passes, and each kind of break fails with
the file and line that causes it."""
import json
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

# Three modules, bottom first: base <- mid <- top.
LAYERS = 'bottom: base\nmiddle: mid\ntop: top\n'
CLEAN = {
    'base/Base.h': '#pragma once\n',
    'mid/Mid.h': '#pragma once\n#include "base/Base.h"\n',
    'top/Top.cpp': '#include "mid/Mid.h"\n#include "base/Base.h"\n',
}
DEPS = {'base': [], 'mid': ['base'], 'top': ['mid', 'base']}

CASES = [
    # (what, file edits, deps edits, expected exit, text the report must hold)
    ('a clean tree', {}, {}, 0, 'follows the map'),
    ('a lower module includes a higher one',
     {'base/Base.cpp': '#include "base/Base.h"\n#include "top/Top.h"\n', 'top/Top.h': '#pragma once\n'},
     {}, 1, 'base/Base.cpp:2: includes "top/Top.h" of module top, which module base does not link'),
    ('a module links and includes a higher layer',
     {'mid/Mid.cpp': '\n#include "top/Top.h"\n', 'top/Top.h': '#pragma once\n'}, {'mid': ['base', 'top']},
     1, 'mid/Mid.cpp:2: includes "top/Top.h" of module top, a higher layer'),
    ('a same-layer include that is not linked',
     {'top/Top.cpp': '#include "mid/Mid.h"\n#include "base/Base.h"\n#include "top2/T2.h"\n',
      'top2/T2.h': '#pragma once\n'}, {'top2': []}, 1,
     'top/Top.cpp:3: includes "top2/T2.h" of module top2, which module top does not link'),
    ('links to targets that are not modules are not checked', {}, {'top': ['mid', 'base', 'SDL2::SDL2']}, 0,
     'follows the map'),
    ('a link nothing needs', {'top/Top.cpp': '#include "mid/Mid.h"\n'}, {}, 1,
     'module top links base but includes none of its headers'),
    ('two modules of one layer in a ring',
     {'base/Base.h': '#pragma once\n#include "base2/B2.h"\n', 'base2/B2.h': '#pragma once\n#include "base/Base.h"\n'},
     {'base': ['base2'], 'base2': ['base']}, 1, 'modules include each other in a ring'),
]


def run(files, deps, layers):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        modules = [{'name': n, 'dir': n, 'deps': d} for n, d in deps.items()]
        with open(os.path.join(root, 'modules.json'), 'w') as f:
            json.dump(modules, f)
        with open(os.path.join(root, 'layers.txt'), 'w') as f:
            f.write(layers)
        p = subprocess.run([sys.executable, CHECK, '--modules', os.path.join(root, 'modules.json'),
                            '--layers', os.path.join(root, 'layers.txt'), '--root', root],
                           capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


failures = 0
for what, edits, dep_edits, code, text in CASES:
    files = dict(CLEAN, **edits)
    deps = dict(DEPS, **dep_edits)
    layers = LAYERS.replace('bottom: base', 'bottom: base base2').replace('top: top', 'top: top top2')
    got, out = run(files, deps, layers)
    if got != code or text not in out:
        failures += 1
        print(f'FAIL {what}: expected exit {code} with "{text}", got {got}:\n{out}')
    else:
        print(f'ok   {what}')
sys.exit(1 if failures else 0)
