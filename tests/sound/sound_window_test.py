#!/usr/bin/env python3
"""Sound in a window on a virtual display: SDL's dummy audio driver takes the mix (frames are
sent), a run muted through the settings panel sends none while it still records what plays, and a
machine without an audio device logs one warning and stays silent. Short runs: a few seconds.

  sound_window_test.py VORSK XVFB_RUN"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

VORSK, XVFB_RUN = sys.argv[1], sys.argv[2]


def run(data, script, window=True, driver="dummy"):
    folder = os.path.dirname(data)
    path = os.path.join(folder, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_AUDIODRIVER=driver)
    cmd = [VORSK, "--data-dir", data, "--script", path, "--log-level", "warning", "--seed", "3"]
    if window:
        cmd = [XVFB_RUN, "-a", "-s", "-screen 0 1280x720x24"] + cmd
    else:
        cmd.append("--headless")
    r = subprocess.run(cmd, capture_output=True, text=True, cwd=folder, env=env, timeout=120)
    if r.returncode != 0:
        raise AssertionError(f"vorsk exited {r.returncode}:\n{r.stderr[-3000:]}")
    with open(os.path.join(folder, "end.json")) as f:
        return json.load(f), r.stderr


class SoundInAWindow(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="vorsk-sound-window-")
        self.data = os.path.join(self.tmp.name, "data")

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_dummy_driver_takes_the_mix(self):
        snap, err = run(self.data, "1.0 dump start.json\n4.0 dump end.json\n4.0 quit\n")
        with open(os.path.join(self.tmp.name, "start.json")) as f:
            start = json.load(f)["sound"]["mixedFrames"]
        self.assertIn("in a window", open(os.path.join(self.data, "vorsk.log")).read())
        self.assertGreater(snap["sound"]["mixedFrames"], start, "frames keep going to the device")
        self.assertGreater(start, 0)
        self.assertNotIn("[E]", err)
        self.assertNotIn("no audio device", err)

    def test_the_apps_pause_holds_the_output_and_resume_goes_on(self):
        _, _ = run(self.data, "1.5 pause true\n2.0 dump paused.json\n3.0 dump still.json\n3.0 pause false\n"
                              "4.0 dump end.json\n4.0 quit\n")
        frames, seconds = {}, {}
        for name in ("paused", "still", "end"):
            with open(os.path.join(self.tmp.name, name + ".json")) as f:
                snap = json.load(f)
            frames[name], seconds[name] = snap["sound"]["mixedFrames"], snap["realTime"]
        self.assertGreater(frames["paused"], 0)
        # Unpaused the device takes 44 100 frames a second. On a loaded machine a few buffers were
        # seen to land after the pause; a held output stays far below the device's rate.
        held = frames["still"] - frames["paused"]
        self.assertLess(held, 0.15 * 44100 * (seconds["still"] - seconds["paused"]),
                        "nothing is sent while the app is paused")
        self.assertGreater(frames["end"] - frames["still"], 10 * 1024, "it goes on after the resume")

    def test_a_muted_run_sends_no_frames_and_still_records(self):
        # Muted through the panel in one run; the next run, in a window, reads the preference.
        run(self.data, "3.0 click SettingsButton\n3.5 click MusicSwitch\n4.0 click SoundSwitch\n"
                       "4.5 dump end.json\n4.5 quit\n", window=False)
        snap, _ = run(self.data, "2.0 click StatisticsButton\n3.0 dump end.json\n3.0 quit\n")
        sound = snap["sound"]
        self.assertTrue(sound["musicMuted"] and sound["soundMuted"], sound)
        self.assertEqual(sound["mixedFrames"], 0)
        self.assertIn("PopupOpen", sound["played"])
        self.assertEqual(sound["music"], "Theme")

    def test_no_audio_device_is_one_warning_and_silence(self):
        snap, err = run(self.data, "2.0 dump end.json\n2.0 quit\n", driver="no-such-driver")
        self.assertEqual(err.count("Sound: no audio device"), 1, err)
        self.assertEqual(snap["sound"]["mixedFrames"], 0)
        self.assertEqual(snap["sound"]["music"], "Theme")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
