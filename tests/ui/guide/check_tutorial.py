"""Plays the first-minute tutorial headless through the built binary and reads the snapshots:
a fresh data folder starts at CleanHotel, dropping the soldiers first is possible and followed,
each step advances on the game's own event, a restart resumes at the step it left, a finished
tutorial is done after a restart, and skip ends it for good."""
import json
import re
import os
import subprocess
import sys
import tempfile

vorsk = sys.argv[1]
work = tempfile.mkdtemp(prefix="vorsk-tutorial-")
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def run(name, data, seconds, lines):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        for line in lines:
            f.write(line.replace("DUMP:", os.path.join(work, name + "-")) + "\n")
    subprocess.run([vorsk, "--headless", "--seconds", str(seconds), "--seed", "5", "--data-dir",
                    os.path.join(work, data), "--log-level", "error", "--script", script], check=True)


def dump(name, tag):
    with open(os.path.join(work, "%s-%s.json" % (name, tag))) as f:
        return json.load(f)


def hotel(d):
    return next(t for t in d["tiles"] if t["type"] == "Hotel")


def squad_screens(d, name):
    s = next(s for s in d["squads"] if s["name"] == name)
    return [tuple(c["screen"]) for c in s["characters"]]


def stats(d):
    """The statistics popup's three figures as the ui key shows them."""
    return [next((e["text"] for e in d.get("ui", []) if re.search(r"StatisticsPopup[^/]*/Frame/Body/Row%d/Value$" % i, e["path"])),
                 None) for i in range(3)]


def bars(d, area):
    """The progress values over one area, read from the HUD entries near its screen point."""
    a = next(a for a in d["areas"] if a["name"] == area)
    return [h["value"] for h in d["hud"] if h["type"] == "ProgressHud" and
            abs(h["screen"][0] - a["screen"][0]) < 80]


# A new player: the tutorial starts at CleanHotel. The soldiers go first (nothing stops the drag;
# no area takes them), then the workers clean, then the soldiers fight.
progress_times = list(range(6, 31, 1))
run("a", "data", 112, ["0.3 click StatisticsButton",
                       "0.6 dump DUMP:stats.json",
                       "0.65 click CloseButton",
                       "1.0 dump DUMP:start.json",
                       "2.0 drag-object SoldiersA_0 BuildingHotelRadiationArea 2.0",
                       "3.0 dump DUMP:soldiers.json",
                       "5.0 dump DUMP:after-soldiers.json",
                       "5.5 drag-object WorkersA_0 BuildingHotelRadiationArea 1.0"] +
    ["%d dump DUMP:p%d.json" % (t, t) for t in progress_times] +
    ["44.0 dump DUMP:spiders.json",
     "45.0 drag-object SoldiersA_0 BuildingHotelSpiderArea 1.0",
     "110.0 dump DUMP:renovation.json",
     "111.0 focus false"])  # the records are written, the Hotel's state with them
start = dump("a", "start")
expect(stats(dump("a", "stats")) == ["0", "0 of 8", "0%"], "a fresh save's statistics: %s" % stats(dump("a", "stats")))
expect(start["tutorial"] == {"step": "CleanHotel", "done": False}, "a fresh data folder starts at CleanHotel: %s"
       % start["tutorial"])
expect(squad_screens(dump("a", "soldiers"), "SoldiersA") != squad_screens(start, "SoldiersA"),
       "the soldiers are lifted while the tutorial shows the workers")
expect(dump("a", "after-soldiers")["tutorial"]["step"] == "CleanHotel", "soldiers first: still CleanHotel")
values = [v for t in progress_times for v in bars(dump("a", "p%d" % t), "BuildingHotelRadiationArea")]
expect(len(values) >= 2, "a progress bar shows over the radiation area while the workers clean: %s" % values)
expect(values == sorted(values) and values and values[-1] > values[0], "its value rises: %s" % values)
spiders = dump("a", "spiders")
expect(hotel(spiders)["state"] == "SpiderAttack" and spiders["tutorial"]["step"] == "FightSpiders",
       "cleaning advances to FightSpiders: %s %s" % (hotel(spiders)["state"], spiders["tutorial"]))
expect(not bars(spiders, "BuildingHotelRadiationArea"), "the bar is removed at completion")
renovation = dump("a", "renovation")
expect(hotel(renovation)["state"] == "Renovation" and renovation["tutorial"]["step"] == "RenovateHotel",
       "the fight advances to RenovateHotel: %s %s" % (hotel(renovation)["state"], renovation["tutorial"]))

# The same player again: resumed at RenovateHotel; renovating and buying end it.
feedback_times = list(range(3, 40))
run("b", "data", 60, ["1.5 dump DUMP:resumed.json",
                      "2.0 drag-object WorkersA_0 BuildingHotelRenovationArea 1.0"] +
    ["%d dump DUMP:f%d.json" % (t, t) for t in feedback_times] + [
                      "40.0 dump DUMP:upgrade.json",
                      "41.0 tap-object BuildingHotel",
                      "44.0 click BuyButton",
                      "46.0 dump DUMP:bought.json",
                      "46.5 click CloseButton",
                      "48.5 click StatisticsButton",
                      "50.0 dump DUMP:stats.json",
                      "59.0 dump DUMP:stats-later.json"])
resumed = dump("b", "resumed")
expect(resumed["tutorial"] == {"step": "RenovateHotel", "done": False},
       "a restart after FightSpiders resumes at RenovateHotel: %s" % resumed["tutorial"])
upgrade = dump("b", "upgrade")
# The feedback: a bubble over every building that still needs a squad, a banner when the Hotel
# reopens (gone again a few seconds later), coins in flight to the panel as visitors pay.
needs = lambda d: sum(1 for h in d["hud"] if h["type"] == "NeedHud")
expect(needs(start) == 8, "a need bubble over each of the eight buildings: %d" % needs(start))
expect(needs(upgrade) == 7, "none over the reopened Hotel: %d" % needs(upgrade))
banners = [dump("b", "f%d" % t)["banner"] for t in feedback_times]
expect("Grand Hotel reopened!" in banners, "a banner names the reopened building: %s" % set(banners))
expect(banners[-1] is None, "the banner goes again")
expect(any(dump("b", "f%d" % t)["coinsFlying"] > 0 for t in feedback_times), "coins fly to the panel as visitors pay")
expect(hotel(upgrade)["state"] == "Upgrade" and upgrade["tutorial"]["step"] == "BuyUpgrade",
       "renovating advances to BuyUpgrade: %s %s" % (hotel(upgrade)["state"], upgrade["tutorial"]))
expect(dump("b", "bought")["tutorial"] == {"step": None, "done": True}, "buying a level ends it")
figures, later = stats(dump("b", "stats")), stats(dump("b", "stats-later"))
expect(figures[1:] == ["1 of 8", "12%"], "the Hotel reopened: one building of eight, a share above zero: %s" % figures)
expect(figures[0] == str(dump("b", "stats")["visitorsServed"]), "served as the game counts it: %s" % figures)
expect(int(later[0].replace(" ", "")) > int(figures[0].replace(" ", "")), "served rises as visitors pay: %s -> %s"
       % (figures[0], later[0]))
run("c", "data", 3, ["2.0 dump DUMP:again.json"])
expect(dump("c", "again")["tutorial"] == {"step": None, "done": True}, "a finished tutorial is done after a restart")

# Another new player skips it: it never comes back.
run("d", "skipper", 4, ["1.5 click TutorialSkip", "3.0 dump DUMP:skipped.json"])
expect(dump("d", "skipped")["tutorial"] == {"step": None, "done": True}, "skip ends it")
run("e", "skipper", 3, ["2.0 dump DUMP:again.json"])
expect(dump("e", "again")["tutorial"] == {"step": None, "done": True}, "skipped stays done after a restart")

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
