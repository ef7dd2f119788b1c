#!/usr/bin/env python3
"""The game's sounds, the settings panel, its privacy row and the progress reset through the built
binary, headless on the virtual clock.

  sound_cli_test.py VORSK"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

VORSK = sys.argv[1]


def run(data, script, *options, seed=7):
    """Runs a script headless; returns the dumps it wrote by name, and the log."""
    folder = os.path.dirname(data)
    path = os.path.join(folder, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    r = subprocess.run([VORSK, "--headless", "--seed", str(seed), "--data-dir", data, "--script", path,
                        "--log-level", "info", *options], capture_output=True, text=True, cwd=folder, timeout=240)
    if r.returncode != 0:
        raise AssertionError(f"vorsk exited {r.returncode}:\n{r.stderr[-4000:]}")
    dumps = {}
    for name in os.listdir(folder):
        if name.endswith(".json"):
            with open(os.path.join(folder, name)) as f:
                dumps[name[:-5]] = json.load(f)
            os.remove(os.path.join(folder, name))
    return dumps, r.stderr


def subsequence(wanted, got):
    it = iter(got)
    return all(any(w == g for g in it) for w in wanted)


class Case(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="vorsk-sound-")
        self.data = os.path.join(self.tmp.name, "data")

    def tearDown(self):
        self.tmp.cleanup()


class SoundsFollowEvents(Case):
    def test_a_drop_on_the_hotel_and_a_paying_visitor(self):
        dumps, _ = run(self.data, "1.0 drag-object WorkersA_0 BuildingHotelRadiationArea 1.0\n"
                                  "40 dump after.json\n40 quit\n")
        sound = dumps["after"]["sound"]
        self.assertTrue(subsequence(["PickUp", "DropAccepted", "CleaningLoop", "Coin"], sound["played"]),
                        sound["played"])
        self.assertEqual(sound["music"], "Theme", "the map's music follows the loading screen's")
        self.assertEqual(sound["mixedFrames"], 0, "headless mixes nothing")

    def test_a_drop_nowhere_is_refused_and_popups_sound(self):
        dumps, _ = run(self.data, "3.0 drag-object WorkersA_0 VisitorSpawnEast 1.0\n"
                                  "6.0 click StatisticsButton\n7.0 click CloseButton\n"
                                  "8.0 dump after.json\n8.0 quit\n")
        played = dumps["after"]["sound"]["played"]
        self.assertTrue(subsequence(["PickUp", "DropRefused", "Tap", "PopupOpen", "PopupClose"], played), played)
        self.assertNotIn("DropAccepted", played)


class SettingsPanel(Case):
    def test_mute_and_volumes_survive_a_restart(self):
        dumps, _ = run(self.data, "3.0 click SettingsButton\n3.5 dump open.json\n"
                                  "4.0 click SoundSwitch\n4.5 set-slider MusicVolume 0.3\n"
                                  "5.0 set-slider SoundVolume 0.5\n"  # muted: the slider takes no input
                                  "5.5 dump set.json\n6.0 quit\n")
        self.assertTrue(dumps["open"]["settings"]["open"])
        self.assertRegex(dumps["open"]["settings"]["version"], r"^Version \S+")
        sound = dumps["set"]["sound"]
        self.assertTrue(sound["soundMuted"])
        self.assertFalse(sound["musicMuted"])
        self.assertEqual(sound["musicVolume"], 0.3)
        self.assertEqual(sound["soundVolume"], 1.0)
        dumps, _ = run(self.data, "1.0 dump again.json\n1.0 quit\n")
        again = dumps["again"]["sound"]
        self.assertEqual((again["soundMuted"], again["musicMuted"], again["musicVolume"]), (True, False, 0.3))
        # Played keys are still recorded while muted.
        dumps, _ = run(self.data, "3.0 click SettingsButton\n3.5 dump muted.json\n3.5 quit\n")
        self.assertIn("PopupOpen", dumps["muted"]["sound"]["played"])

    def test_a_backdrop_tap_closes_it(self):
        # A tap in the corner lands on the backdrop, not the panel.
        dumps, _ = run(self.data, "3.0 click SettingsButton\n3.5 dump open.json\n4.0 tap 30 30\n"
                                  "5.0 dump backdrop.json\n5.0 quit\n")
        self.assertTrue(dumps["open"]["settings"]["open"])
        self.assertFalse(dumps["backdrop"].get("settings", {}).get("open", False))

    def test_escape_closes_it(self):
        dumps, _ = run(self.data, "3.0 click SettingsButton\n3.5 dump open.json\n4.0 key escape\n"
                                  "5.0 dump escaped.json\n5.0 quit\n")
        self.assertTrue(dumps["open"]["settings"]["open"])
        self.assertFalse(dumps["escaped"].get("settings", {}).get("open", False))


class Privacy(Case):
    GDPR = ("2.5 click ConfirmSlider\n3.0 click ConsentSlider\n3.5 click ValidateButton\n"
            "5.0 click SettingsButton\n5.5 dump panel.json\n6.0 click PrivacyButton\n6.5 dump optout.json\n")

    def test_gdpr_opens_the_opt_out_popup_and_validating_writes_optout(self):
        dumps, _ = run(self.data, self.GDPR + "7.0 click Slider\n"
                                  "7.5 click ValidateButton\n8.0 dump after.json\n8.5 quit\n",
                       "--consent-flow", "--forced-law", "GDPR")
        self.assertTrue(dumps["panel"]["settings"]["privacy"]["enabled"], dumps["panel"]["settings"])
        # The popup of the GDPROptOutCanvas template is up.
        self.assertEqual(dumps["optout"]["consent"]["popup"], "GDPROptOutPopup", dumps["optout"]["consent"])
        self.assertFalse(dumps["optout"]["settings"]["open"], "the panel made way for it")
        with open(os.path.join(self.data, ".OrvikSDK", "user_consent.save")) as f:
            record = json.load(f)
        self.assertEqual(record["applicableLaw"], "GDPR")
        self.assertEqual(record["consentStatus"], "OPTOUT")
        self.assertEqual(len(record["keys"]), len(record["values"]))
        self.assertEqual(len(record["keys"]), 3)
        # The first row (Analytics) was switched off; the others keep their consent.
        self.assertEqual(dict(zip(record["keys"], record["values"])),
                         {"Analytics": False, "AdsMediationModule": True, "Acquisition": True})

    def test_other_laws_disable_the_row_and_say_why(self):
        for options, why in ((("--consent-flow", "--forced-law", "CCPA"), "CCPA"), ((), "No privacy law")):
            with self.subTest(options=options):
                dumps, _ = run(self.data, "3.0 click SettingsButton\n3.5 dump panel.json\n"
                                          "4.0 click PrivacyButton\n4.5 dump after.json\n5.0 quit\n", *options)
                privacy = dumps["panel"]["settings"]["privacy"]
                self.assertFalse(privacy["enabled"])
                self.assertIn(why, privacy["note"])
                self.assertIsNone(dumps["after"]["consent"]["popup"])
                self.assertTrue(dumps["after"]["settings"]["open"], "a disabled row does nothing")


class Reset(Case):
    def test_reset_moves_the_saves_aside_and_keeps_consent_and_preferences(self):
        script = (Privacy.GDPR[:Privacy.GDPR.index("5.0")] +
                  "4.0 drag-object WorkersA_0 BuildingHotelRadiationArea 1.0\n30 focus false\n30.5 focus true\n"
                  "31 dump before.json\n"
                  "32 click SettingsButton\n32.5 click SoundSwitch\n33 click ResetButton\n33.5 dump asking.json\n"
                  "34 click ConfirmResetButton\n40 dump after.json\n40 quit\n")
        dumps, log = run(self.data, script, "--consent-flow", "--forced-law", "GDPR")
        with open(os.path.join(self.data, ".OrvikSDK", "user_consent.save")) as f:
            consent = json.load(f)
        self.assertTrue(dumps["asking"]["settings"]["confirmingReset"])
        self.assertIn("(restarted)", log)
        resets = os.listdir(os.path.join(self.data, "Reset"))
        self.assertEqual(len(resets), 1, resets)
        self.assertRegex(resets[0], r"^\d{8}T\d{6}Z$")
        old = os.path.join(self.data, "Reset", resets[0])
        self.assertTrue(os.listdir(old), "the old saves are kept")
        self.assertGreater(dumps["before"]["coins"], dumps["after"]["coins"], "a fresh game's coins")
        self.assertTrue(dumps["after"]["sound"]["soundMuted"], "the preferences stay")
        self.assertEqual((consent["applicableLaw"], consent["consentStatus"]), ("GDPR", "OPTIN"))
        self.assertEqual(dumps["after"]["consent"]["law"], "GDPR")
        self.assertIsNone(dumps["after"]["consent"]["popup"], "the decision stands: no consent popup again")
        self.assertNotIn("settings", dumps["after"], "the new game starts with the panel closed")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
