#!/usr/bin/env python3
"""The scene generator's --check notices what a hand edit or a lost file does to its output, and
--help writes nothing. Works on a copy of the generator's inputs and outputs.

usage: check_catches_edits.py GENERATOR ASSETS_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR, ASSETS = sys.argv[1], sys.argv[2]
# The generator's input and everything it writes.
COPIED = ["Configs/Tiles", "Scenes/Game.json", "Meshes/World", "Meshes/Buildings", "Meshes/Upgrades",
          "Windows/SettingsPopup.json", "Windows/UpgradeBuildPopup.json"]


def run(*args):
    return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)


def snapshot(folder):
    """Every file under the folder with its bytes and modification time."""
    files = {}
    for dirpath, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = (f.read(), os.stat(path).st_mtime_ns)
    return files


def flip_byte(path, offset):
    with open(path, "r+b") as f:
        f.seek(offset)
        b = f.read(1)
        f.seek(offset)
        f.write(bytes([b[0] ^ 0x01]))


def add_tile_config(folder):
    with open(os.path.join(folder, "Configs/Tiles/Stadium.json"), "w") as f:
        f.write('{"type": "TileConfig", "tileType": "Stadium", "nameBuild": "Stadium", "upgradeConfigs": []}\n')


def remove(folder, rel):
    os.remove(os.path.join(folder, rel))


def add_file(folder, rel):
    with open(os.path.join(folder, rel), "w") as f:
        f.write('{ "parts": [] }\n')


class CheckTest(unittest.TestCase):
    def copy(self):
        tmp = tempfile.mkdtemp(prefix="scenegen-test-")
        self.addCleanup(shutil.rmtree, tmp)
        for rel in COPIED:
            src, dst = os.path.join(ASSETS, rel), os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            (shutil.copytree if os.path.isdir(src) else shutil.copy2)(src, dst)
        return tmp

    def setUp(self):
        self.tmp = self.copy()

    def test_an_untouched_copy_passes(self):
        r = run("--check", self.tmp)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_each_change_fails_and_is_named(self):
        game = "Scenes/Game.json"
        cases = [
            ("one byte of the scene", lambda d: flip_byte(os.path.join(d, game), 1000), "differs: " + game),
            ("the scene's last newline", lambda d: flip_byte(os.path.join(d, game), os.path.getsize(
                os.path.join(d, game)) - 1), "differs: " + game),
            ("an upgrade mesh lost", lambda d: remove(d, "Meshes/Upgrades/Hotel_pool_L1.mesh"),
             "missing: Meshes/Upgrades/Hotel_pool_L1.mesh"),
            ("a mesh nothing writes", lambda d: add_file(d, "Meshes/Buildings/Stadium.mesh"),
             "stale: Meshes/Buildings/Stadium.mesh"),
            ("a level cap lowered in a tile configuration", lower_pool_cap, "differs: " + game),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                folder = self.copy()
                change(folder)
                before = snapshot(folder)
                r = run("--check", folder)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(expected, r.stdout.splitlines())
                self.assertEqual(snapshot(folder), before, "--check wrote into the folder")

    def test_a_building_without_generator_data_is_refused(self):
        add_tile_config(self.tmp)
        r = run("--check", self.tmp)
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn("no entry in buildings.py for Stadium", r.stderr)

    def test_help_writes_nothing(self):
        flip_byte(os.path.join(self.tmp, "Scenes/Game.json"), 1000)
        before = snapshot(self.tmp)
        r = run("--help", self.tmp)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("--check", r.stdout)
        self.assertEqual(snapshot(self.tmp), before)

    def test_writing_repairs_the_folder(self):
        flip_byte(os.path.join(self.tmp, "Scenes/Game.json"), 1000)
        remove(self.tmp, "Meshes/World/Ground.mesh")
        add_file(self.tmp, "Meshes/Upgrades/Gone_L1.mesh")
        r = run(self.tmp)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        r = run("--check", self.tmp)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


def lower_pool_cap(folder):
    """One level fewer of the hotel's pool: one prop object and its mesh go."""
    path = os.path.join(folder, "Configs/Tiles/Hotel.json")
    with open(path) as f:
        text = f.read()
    start = text.index('"iD": "pool"')
    at = text.index('"maxLevel": ', start) + len('"maxLevel": ')
    level = int(text[at])
    with open(path, "w") as f:
        f.write(text[:at] + str(level - 1) + text[at + 1:])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
