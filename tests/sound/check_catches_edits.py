#!/usr/bin/env python3
"""The sound generator's --check notices a changed byte, a lost file and a stray one, names each,
and writes nothing. Works on a copy of assets/Sounds.

usage: check_catches_edits.py GENERATOR ASSETS_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR, ASSETS = sys.argv[1], sys.argv[2]


def run(*args):
    return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)


class CheckCatchesEdits(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="sounds-check-")
        shutil.copytree(os.path.join(ASSETS, "Sounds"), os.path.join(self.tmp, "Sounds"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_a_clean_copy_passes(self):
        r = run("--check", self.tmp)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_edits_are_named(self):
        clip = os.path.join(self.tmp, "Sounds", "Clips", "Coin_2.wav")
        with open(clip, "r+b") as f:
            f.seek(1000)
            b = f.read(1)
            f.seek(1000)
            f.write(bytes([b[0] ^ 0x01]))
        os.remove(os.path.join(self.tmp, "Sounds", "Music", "Theme.json"))
        with open(os.path.join(self.tmp, "Sounds", "Clips", "Stray.wav"), "wb") as f:
            f.write(b"RIFF")
        before = sorted(os.listdir(os.path.join(self.tmp, "Sounds", "Clips")))
        r = run("--check", self.tmp)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("differs: Sounds/Clips/Coin_2.wav", r.stdout)
        self.assertIn("missing: Sounds/Music/Theme.json", r.stdout)
        self.assertIn("stale: Sounds/Clips/Stray.wav", r.stdout)
        self.assertEqual(sorted(os.listdir(os.path.join(self.tmp, "Sounds", "Clips"))), before)

    def test_the_budget_and_format(self):
        total = 0
        for dirpath, _, names in os.walk(os.path.join(self.tmp, "Sounds")):
            for name in names:
                path = os.path.join(dirpath, name)
                total += os.path.getsize(path)
                if name.endswith(".wav"):
                    with open(path, "rb") as f:
                        head = f.read(44)
                    # PCM, mono, 22050 Hz, 16-bit
                    self.assertEqual(head[20:24], b"\x01\x00\x01\x00", name)
                    self.assertEqual(int.from_bytes(head[24:28], "little"), 22050, name)
                    self.assertEqual(int.from_bytes(head[34:36], "little"), 16, name)
        self.assertLess(total, 2 * 1024 * 1024)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
