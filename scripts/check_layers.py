#!/usr/bin/env python3
"""Checks the module include graph against the layer map.

Every module is a folder built as one CMake target (`vorsk_module`); the build writes the list of
modules, their folders and the modules each links (DEPS) to a JSON file. The layer map names the
layers bottom first, each with the folders it holds. The check fails, naming the file and line,
when a module includes a header of a module it does not link, links a module it does not
include, links a module of a higher layer, or when modules or top folders include each other
in a ring.

  check_layers.py --modules build/modules.json --layers cmake/layers.txt [--root DIR] [--suggest]
"""
import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """[(layer, [folder, ...])] bottom first, from lines 'name: folder folder ...'."""
    layers = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, sep, folders = line.partition(':')
            if not sep or not folders.split():
                sys.exit(f'{path}:{n}: expected "layer: folder ..."')
            layers.append((name.strip(), folders.split()))
    return layers


def owner(path, dirs):
    """The module whose folder is the longest prefix of path, or None."""
    best = None
    for d, name in dirs.items():
        if path == d or path.startswith(d + '/'):
            if best is None or len(d) > len(best[0]):
                best = (d, name)
    return best[1] if best else None


def find_cycle(graph):
    """One ring of the graph as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(v):
        state[v] = 1
        stack.append(v)
        for w in sorted(graph.get(v, ())):
            if state.get(w) == 1:
                return stack[stack.index(w):] + [w]
            if w not in state:
                ring = visit(w)
                if ring:
                    return ring
        stack.pop()
        state[v] = 2
        return None

    for v in sorted(graph):
        if v not in state:
            ring = visit(v)
            if ring:
                return ring
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--modules', required=True, help='JSON list of {name, dir, deps} the build writes')
    ap.add_argument('--layers', required=True, help='the layer map, bottom layer first')
    ap.add_argument('--root', default=None, help='source root (default: the folder above this script)')
    ap.add_argument('--suggest', action='store_true', help='print the DEPS each module needs and exit')
    args = ap.parse_args()
    root = os.path.abspath(args.root or os.path.join(os.path.dirname(__file__), '..'))

    with open(args.modules) as f:
        modules = json.load(f)
    dirs = {}
    for m in modules:
        rel = os.path.relpath(m['dir'], root) if os.path.isabs(m['dir']) else m['dir']
        dirs[rel.replace(os.sep, '/')] = m['name']
    deps = {m['name']: set(m['deps']) & set(dirs.values()) for m in modules}
    layers = read_layers(args.layers)

    errors = []
    layer_of = {}
    for d, name in dirs.items():
        # The most specific folder entry of the map decides.
        best = None
        for rank, (layer, folders) in enumerate(layers):
            for folder in folders:
                if d == folder or d.startswith(folder + '/'):
                    if best is None or len(folder) > best[0]:
                        best = (len(folder), rank)
        if best is None:
            errors.append(f'{args.layers}: module {name} ({d}) is in no layer')
        else:
            layer_of[name] = best[1]

    used = {name: {} for name in deps}
    for d, name in sorted(dirs.items()):
        for base, _, files in os.walk(os.path.join(root, d)):
            for fn in sorted(files):
                if not fn.endswith(('.h', '.cpp')):
                    continue
                path = os.path.relpath(os.path.join(base, fn), root).replace(os.sep, '/')
                if owner(path, dirs) != name:
                    continue
                with open(os.path.join(root, path), errors='replace') as f:
                    for n, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or not os.path.isfile(os.path.join(root, m.group(1))):
                            continue
                        target = owner(m.group(1), dirs)
                        if target is None or target == name:
                            continue
                        used[name].setdefault(target, f'{path}:{n}')
                        if target not in deps[name]:
                            errors.append(f'{path}:{n}: includes "{m.group(1)}" of module {target}, '
                                          f'which module {name} does not link')
                        elif layer_of.get(target, -1) > layer_of.get(name, -1):
                            errors.append(f'{path}:{n}: includes "{m.group(1)}" of module {target}, '
                                          f'a higher layer ({layers[layer_of[target]][0]}) than '
                                          f'{name} ({layers[layer_of[name]][0]})')

    if args.suggest:
        for name in sorted(used):
            print(name, ' '.join(sorted(used[name])))
        return 0

    for name in sorted(deps):
        for dep in sorted(deps[name] - set(used[name])):
            errors.append(f'module {name} links {dep} but includes none of its headers')

    ring = find_cycle({n: set(u) for n, u in used.items()})
    if ring:
        errors.append('modules include each other in a ring: ' + ' -> '.join(ring))
    top = {}
    for name, u in used.items():
        src = next(d for d, n in dirs.items() if n == name).split('/')[0]
        for t in u:
            dst = next(d for d, n in dirs.items() if n == t).split('/')[0]
            if dst != src:
                top.setdefault(src, set()).add(dst)
    ring = find_cycle(top)
    if ring:
        errors.append('top folders include each other in a ring: ' + ' -> '.join(ring))

    for e in errors:
        print(e)
    if errors:
        print(f'{len(errors)} layer error(s)')
        return 1
    print(f'{len(dirs)} modules in {len(layers)} layers: the include graph follows the map')
    return 0


if __name__ == '__main__':
    sys.exit(main())
