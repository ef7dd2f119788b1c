// A writer killed (SIGKILL) at random moments while it saves: the save service's records (several
// keys, in folders, growing and shrinking, one at a time and through the all-save), the consent
// file and the preferences. After every kill the real loaders read everything back: each record
// must be a whole previous or a whole new one, never torn, never lost once written, with nothing
// reported broken, and the temporary files of the interrupted write must not confuse the loads.
#include <gtest/gtest.h>

#include <iostream>

#include <nlohmann/json.hpp>

#include "KillHarness.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "persistence/LocalStorageSaveService.h"
#include "persistence/RecordJson.h"
#include "sdk/consent/ConsentData.h"
#include "tests/support/ScratchDir.h"

using namespace vorsk;

namespace {

using killtest::Channel;
using killtest::Hash;
using killtest::Payload;

// Sends every warning and error the child logs to the parent.
void ForwardProblems(Channel& channel) {
    // The sink holds a reference to the channel, so the channel must outlive it. It is added in
    // the forked child, where the channel lives in RunAndKill's frame, and the parent's log does
    // not get it.
    engine::Log::AddSink([&channel](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info) channel.Error(std::string(text));
    });
}

// What a kind's loaders read back after a kill.
struct ReadBack {
    // A missing record still gets an entry, with no generation, so that RunKind can tell it from a
    // key the loads never looked at.
    std::map<std::string, std::optional<int64_t>> found;  // key → generation, none when missing
    std::vector<std::string> problems;                    // torn or mixed content, reported damage
};

// The two functions run in different processes: `write` in the child, `read` in the parent. They
// share only the files on disk and the generation rule, since nothing the child changes in memory
// reaches the parent.
struct Kind {
    std::string name;
    // Runs in the child until it is killed; generations start at `firstGen`.
    std::function<void(Channel&, int64_t firstGen, uint64_t seed)> write;
    std::function<ReadBack()> read;
    // Temporary files an interrupted write may leave, counted before the loads clean them.
    std::string tempFolder;
};

void RunKind(const Kind& kind) {
    // Mixing in the name gives each kind its own sequence of delays and child seeds from the one
    // run seed.
    const uint64_t seed = killtest::Seed() ^ Hash(kind.name, 0);
    std::mt19937_64 rng(seed);
    killtest::Ledger ledger;
    killtest::Tally tally;
    int64_t nextGen = 0;
    const int rounds = killtest::Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(kind.name + " round " + std::to_string(round) +
                     " (VORSK_KILL_SEED=" + std::to_string(killtest::Seed()) + ")");
        // Most kills land within the first few writes, some after many.
        const int64_t delay =
            rng() % 4 == 0 ? static_cast<int64_t>(rng() % 20000) : static_cast<int64_t>(rng() % 3000);
        // Drawn in the parent, so the same run seed gives the same delays and child seeds each
        // time, though the exact point where a kill lands still varies.
        const uint64_t childSeed = rng();
        const int64_t firstGen = nextGen;
        killtest::Report report =
            killtest::RunAndKill([&](Channel& channel) { kind.write(channel, firstGen, childSeed); }, delay);
        // These three checks come before the ledger is touched: a child that never started, ended
        // by itself or logged a problem gives no report to judge the files by.
        ASSERT_TRUE(report.ready) << "the writer never got going: " << report.status << " "
                                  << ::testing::PrintToString(report.errors);
        ASSERT_TRUE(report.killed) << "the writer ended by itself: " << report.status << " "
                                   << ::testing::PrintToString(report.errors);
        ASSERT_EQ(report.errors, std::vector<std::string>{}) << "the writer logged problems";
        // Generations keep rising over the rounds, so an old record cannot pass for a new one. If
        // a round began 0 to 7, the next starts at 8; if the kill came before the first begin,
        // lastGen is -1 and the number stays.
        if (report.lastGen >= nextGen) nextGen = report.lastGen + 1;
        // Must come before the checks below, which compare each key with the done and in-flight
        // generations of this very round.
        ledger.Apply(report);

        ++tally.rounds;
        if (!report.inFlight.empty()) ++tally.inFlight;
        tally.leftoverTemps += killtest::CountTemporaryFiles(kind.tempFolder);

        ReadBack back = kind.read();
        ASSERT_EQ(back.problems, std::vector<std::string>{});
        EXPECT_EQ(killtest::CountTemporaryFiles(kind.tempFolder), 0) << "the loads left temporary files";
        for (const auto& [key, found] : back.found) {
            std::string why = ledger.Check(key, found);
            // A failed check leaves RunKind at once, so a wrong generation is never settled as the
            // base of later rounds.
            ASSERT_EQ(why, "");
            auto flying = report.inFlight.find(key);
            // Here the kill fell between the new record landing and its done line being sent. The
            // ledger allows it, and the count shows how often that narrow gap was hit.
            if (found && flying != report.inFlight.end() && flying->second == *found) ++tally.landedUnacked;
            // Whichever of the two allowed generations was found is now the only committed one for
            // the next round.
            ledger.Settle(key, found);
        }
        // A key reported done but absent from the read results would otherwise escape the ledger
        // check without a word.
        for (const auto& [key, gen] : report.done)
            ASSERT_TRUE(back.found.count(key)) << "the loads did not look at " << key;
    }
    std::cout << "[ kill     ] " << kind.name << ": " << tally.Text() << std::endl;
    ::testing::Test::RecordProperty(kind.name + "_midWrite", tally.inFlight);
}

// Keeps the data folder and the preference store as they were.
class KillTest : public ::testing::Test {
  protected:
    void SetUp() override { _previousData = engine::Storage::persistentDataPath(); }
    void TearDown() override {
        // The read steps move the data path of this process, so the old path is put back first and
        // the preferences are reloaded after it.
        engine::Storage::SetPersistentDataPath(_previousData);
        engine::PlayerPrefs::Reload();
    }
    test::ScratchDir _scratch{"kill"};
    std::string _previousData;
};

// ---- the save service ------------------------------------------------------------------------

struct KillRecord {
    // The key is stored inside the record as well, so a file that holds some other key's record is
    // noticed when it is read back.
    std::string key;
    int64_t gen = 0;
    std::string payload;
};
void to_json(nlohmann::ordered_json& j, const KillRecord& r) {
    j["key"] = r.key;
    j["gen"] = r.gen;
    j["payload"] = r.payload;
}
void from_json(const nlohmann::json& j, KillRecord& r) {
    record_json::RequireObject(j, "KillRecord");
    record_json::Read(j, "key", r.key);
    // at() throws when the field is missing, so a record without a generation cannot be taken for
    // generation 0.
    r.gen = j.at("gen").get<int64_t>();
    record_json::Read(j, "payload", r.payload);
}

// Everything follows from the key and the generation, so the parent can rebuild the full payload
// from the number it finds in the file. Changing the rule changes both sides together, as child
// and parent call this same function.
KillRecord RecordFor(const std::string& key, int64_t gen) {
    uint64_t h = Hash(key, gen);
    // A third stay small, the rest up to 40 kB: consecutive saves grow and shrink.
    size_t length = h % 3 == 0 ? (h >> 8) % 64 : (h >> 8) % 40000;
    return {key, gen, Payload(h, length)};
}

// Three keys share the Tiles folder, which gives LoadAll several records to list. None contains
// whitespace, as the report lines require.
const std::vector<std::string> kSaveKeys = {"Player",        "Coins",       "Tiles/Hotel",
                                            "Tiles/Reactor", "Tiles/Wheel", "Upgrades/Hotel"};
const BuildVersionData kBuild{VersionNumber(1, 4), 7};

TEST_F(KillTest, SaveServiceRecordsSurvive) {
    const std::string root = _scratch.File("Saves");
    Kind kind;
    kind.name = "saves";
    kind.tempFolder = root;
    kind.write = [root](Channel& channel, int64_t firstGen, uint64_t seed) {
        ForwardProblems(channel);
        LocalStorageSaveService service(root);
        service.Initialize(kBuild);
        int64_t gen = firstGen;
        // Each save takes a fresh number, so a generation belongs to one key only. Begin goes out
        // before the save and Done after it, so a kill anywhere between them leaves the key in
        // flight.
        auto saveOne = [&](const std::string& key) {
            const int64_t g = gen++;
            channel.Begin(key, g);
            service.Save(RecordFor(key, g), key);
            channel.Done(key, g);
        };
        // As the models do: each writes its own record when the all-save fires.
        for (const auto& key : kSaveKeys) service.OnSaveAll().Add([&saveOne, key] { saveOne(key); });
        std::mt19937_64 rng(seed);
        // Sent after Initialize and the handlers are in place, so the kill delay covers the saving
        // loop and not the setup.
        channel.Ready();
        for (;;) {
            if (rng() % 4 == 0)
                service.SaveAll(false);
            else
                saveOne(kSaveKeys[rng() % kSaveKeys.size()]);
        }
    };
    kind.read = [root] {
        ReadBack back;
        // Created before both services, so it gathers what the plain reader and the later boot
        // log; the lines are judged at the end.
        engine::LogCapture log;
        {
            // First a reader that has not cleaned the folder: the leftovers must not matter.
            LocalStorageSaveService reader(root);
            // What the single loads find under Tiles/, kept for comparison with the folder listing
            // below.
            std::map<std::string, int64_t> inTiles;
            for (const auto& key : kSaveKeys) {
                std::optional<KillRecord> record;
                if (!reader.TryToLoad(key, record)) {
                    // Missing is not a problem by itself: the ledger decides, and accepts it only
                    // for a key that was never committed.
                    back.found[key] = std::nullopt;
                    continue;
                }
                back.found[key] = record->gen;
                // The expected payload is rebuilt from the generation in the file, so a record
                // mixed from two saves does not match, even when it is valid JSON.
                KillRecord want = RecordFor(key, record->gen);
                if (record->key != key || record->payload != want.payload)
                    back.problems.push_back(key + ": generation " + std::to_string(record->gen) +
                                            " is not whole");
                if (key.rfind("Tiles/", 0) == 0) inTiles[key] = record->gen;
            }
            std::map<std::string, int64_t> listed;
            auto all = reader.LoadAll<KillRecord>("Tiles");
            if (!all) {
                back.problems.push_back("LoadAll(Tiles) cannot list the folder");
                return back;
            }
            for (const auto& item : *all) {
                if (!item) {
                    back.problems.push_back("LoadAll(Tiles) met a file it could not read");
                    continue;
                }
                // emplace refuses a key it already holds, so a leftover temporary file read as a
                // record next to the real one would show up here.
                if (!listed.emplace(item->key, item->gen).second)
                    back.problems.push_back("LoadAll(Tiles) listed " + item->key + " twice");
            }
            // Both the keys and the generations must agree. If the single loads give Tiles/Hotel
            // at 12 and the listing gives it at 13, or leaves it out, the maps differ.
            if (listed != inTiles)
                back.problems.push_back("LoadAll(Tiles) gave " + ::testing::PrintToString(listed) +
                                        ", the records are " + ::testing::PrintToString(inTiles));
        }
        // Then the boot: it clears what interrupted saves left.
        LocalStorageSaveService boot(root);
        // RunKind counts the temporary files again after this function returns and expects none,
        // so this step has to stay.
        boot.Initialize(kBuild);
        for (const auto& line : log.lines())
            if (line.level != engine::LogLevel::Info) back.problems.push_back("logged: " + line.text);
        return back;
    };
    RunKind(kind);
}

// ---- the consent file ------------------------------------------------------------------------

using OrvikSDK::ConsentData;
using OrvikSDK::ConsentFileManager;

// The generation rides in the law's text, so the parent can rebuild the whole record from it.
ConsentData ConsentFor(int64_t gen) {
    uint64_t h = Hash("consent", gen);
    ConsentData d;
    // Generation 12 with an odd hash gives "GDPR#12"; the read step takes the digits after the
    // '#'.
    d.ApplicableLaw = std::string(h % 2 ? "GDPR" : "CCPA") + "#" + std::to_string(gen);
    d.ConsentStatus = static_cast<ConsentData::Status>((h >> 4) % 3);
    // About a third of the generations have 0 to 3 modules and the rest 0 to 399, so the file both
    // grows and shrinks between saves.
    size_t modules = (h >> 8) % 3 == 0 ? (h >> 16) % 4 : (h >> 16) % 400;
    // The index in the name keeps the modules distinct even if two payloads are equal, and i % 32
    // keeps the shift below the 64 bits of the hash.
    for (size_t i = 0; i < modules; ++i)
        d.ModuleStatus.Set("module-" + std::to_string(i) + "-" + Payload(h + i, 1 + (h >> (i % 32)) % 12),
                           (killtest::Mix(h + i) & 1) != 0);
    return d;
}

TEST_F(KillTest, ConsentFileSurvives) {
    const std::string data = _scratch.File("data");
    Kind kind;
    kind.name = "consent";
    kind.tempFolder = data + "/.OrvikSDK";
    kind.write = [data](Channel& channel, int64_t firstGen, uint64_t) {
        ForwardProblems(channel);
        // Set in the child, this does not move the parent's path; the read step sets that one
        // itself.
        engine::Storage::SetPersistentDataPath(data);
        channel.Ready();
        for (int64_t gen = firstGen;; ++gen) {
            channel.Begin("consent", gen);
            // The record is built after Begin, so a kill during the building also counts as
            // mid-write. The file then still holds the previous generation, which the ledger
            // allows.
            if (!ConsentFileManager::SaveConsent(ConsentFor(gen))) channel.Error("SaveConsent failed");
            channel.Done("consent", gen);
        }
    };
    kind.read = [data] {
        ReadBack back;
        engine::Storage::SetPersistentDataPath(data);
        engine::LogCapture log;
        ConsentData loaded;
        ConsentFileManager::LoadConsent(loaded);
        const bool exists = engine::Storage::FileExists(ConsentFileManager::FullPath());
        for (const auto& line : log.lines()) {
            // A message that the file is absent is accepted only when it really is. The same
            // message while the file exists counts as a problem. The text searched for has to
            // match the logged wording exactly.
            bool absent = line.text.find("does not exists") != std::string::npos;
            if (line.level != engine::LogLevel::Info && !(absent && !exists))
                back.problems.push_back("logged: " + line.text);
        }
        size_t mark = loaded.ApplicableLaw.find('#');
        if (!exists) {
            back.found["consent"] = std::nullopt;
            // Without a file the record must stay as blank as it was constructed.
            if (!loaded.ApplicableLaw.empty()) back.problems.push_back("a missing file gave a record");
            return back;
        }
        if (mark == std::string::npos) {
            back.problems.push_back("the record read back has no generation: \"" + loaded.ApplicableLaw +
                                    "\"");
            return back;
        }
        int64_t gen = std::stoll(loaded.ApplicableLaw.substr(mark + 1));
        back.found["consent"] = gen;
        // The generation comes from one field, and all three are then compared with the rebuilt
        // record, so a mix of two saves cannot pass.
        ConsentData want = ConsentFor(gen);
        if (loaded.ApplicableLaw != want.ApplicableLaw || loaded.ConsentStatus != want.ConsentStatus ||
            !(loaded.ModuleStatus == want.ModuleStatus))
            back.problems.push_back("generation " + std::to_string(gen) + " is not whole");
        return back;
    };
    RunKind(kind);
}

// ---- the preferences -------------------------------------------------------------------------

constexpr int kMaxPrefs = 300;

// `kind` tells which one of the three value fields counts; the others keep their defaults.
struct PrefValue {
    enum Kind { Int, Float, Text } kind;
    int i = 0;
    float f = 0;
    std::string text;
};

// Every generation replaces the whole store, so one file is one generation.
std::vector<PrefValue> PrefsFor(int64_t gen) {
    uint64_t h = Hash("prefs", gen);
    // At most 299 values, below kMaxPrefs, so the read step can probe every key a generation could
    // have set.
    size_t count = h % 3 == 0 ? (h >> 8) % 5 : (h >> 8) % kMaxPrefs;
    std::vector<PrefValue> out;
    for (size_t i = 0; i < count; ++i) {
        uint64_t v = killtest::Mix(h + i);
        // The remainder picks the type, and the bits above the lowest eight supply the value or
        // the length.
        switch (v % 3) {
            case 0:
                out.push_back({PrefValue::Int, static_cast<int>(static_cast<int32_t>(v >> 8)), 0, {}});
                break;
            case 1:
                // Gives sevenths from -100000 to about 185714, 700000 becoming 0. Most have no
                // exact decimal form, so the exact comparison on reading back also tests that
                // floats survive the file unchanged.
                out.push_back(
                    {PrefValue::Float, 0, static_cast<float>((v >> 8) % 2000001) / 7.0f - 100000.0f, {}});
                break;
            default:
                out.push_back({PrefValue::Text, 0, 0, Payload(v, (v >> 8) % 600)});
                break;
        }
    }
    return out;
}

std::string PrefKey(size_t i) {
    return "key" + std::to_string(i);
}

TEST_F(KillTest, PreferencesSurvive) {
    const std::string data = _scratch.File("data");
    Kind kind;
    kind.name = "prefs";
    kind.tempFolder = data;
    kind.write = [data](Channel& channel, int64_t firstGen, uint64_t) {
        ForwardProblems(channel);
        engine::Storage::SetPersistentDataPath(data);
        engine::PlayerPrefs::Reload();
        channel.Ready();
        for (int64_t gen = firstGen;; ++gen) {
            // Without this, a generation with 4 values after one with 250 would still carry key4
            // to key249.
            engine::PlayerPrefs::DeleteAll();
            engine::PlayerPrefs::SetInt("generation", static_cast<int>(gen));
            auto values = PrefsFor(gen);
            for (size_t i = 0; i < values.size(); ++i) {
                const PrefValue& v = values[i];
                if (v.kind == PrefValue::Int) engine::PlayerPrefs::SetInt(PrefKey(i), v.i);
                if (v.kind == PrefValue::Float) engine::PlayerPrefs::SetFloat(PrefKey(i), v.f);
                if (v.kind == PrefValue::Text) engine::PlayerPrefs::SetString(PrefKey(i), v.text);
            }
            // Only Save stands between Begin and Done. A kill while the values are being set must
            // therefore read back the previous generation, so setting them must not touch the
            // file.
            channel.Begin("prefs", gen);
            if (!engine::PlayerPrefs::Save()) channel.Error("PlayerPrefs::Save failed");
            channel.Done("prefs", gen);
        }
    };
    kind.read = [data] {
        ReadBack back;
        engine::Storage::SetPersistentDataPath(data);
        // The child wrote the file from another process, so the values this process holds in
        // memory are out of date.
        engine::PlayerPrefs::Reload();
        engine::LogCapture log;
        if (!engine::PlayerPrefs::HasKey("generation")) {
            back.found["prefs"] = std::nullopt;
            // A store without a generation must be empty. Probing key0 is enough for the numbered
            // values, as each generation that has any starts with it.
            if (engine::PlayerPrefs::HasKey(PrefKey(0)))
                back.problems.push_back("values without a generation");
        } else {
            const int64_t gen = engine::PlayerPrefs::GetInt("generation", -1);
            back.found["prefs"] = gen;
            auto want = PrefsFor(gen);
            int wrong = 0;
            for (size_t i = 0; i < kMaxPrefs; ++i) {
                const std::string key = PrefKey(i);
                if (i >= want.size()) {
                    // A key beyond this generation's count is left over from a longer one; the
                    // bool adds 1 for each.
                    wrong += engine::PlayerPrefs::HasKey(key);
                    continue;
                }
                const PrefValue& v = want[i];
                // Each default differs from the expected value, ~v.i from v.i and likewise below,
                // so a missing key counts as wrong and not as a match.
                if (v.kind == PrefValue::Int) wrong += engine::PlayerPrefs::GetInt(key, ~v.i) != v.i;
                if (v.kind == PrefValue::Float)
                    wrong += engine::PlayerPrefs::GetFloat(key, v.f + 1.0f) != v.f;
                if (v.kind == PrefValue::Text)
                    wrong += engine::PlayerPrefs::GetString(key, v.text + "!") != v.text;
            }
            if (wrong > 0)
                back.problems.push_back("generation " + std::to_string(gen) + " has " +
                                        std::to_string(wrong) + " wrong value(s)");
        }
        for (const auto& line : log.lines())
            if (line.level != engine::LogLevel::Info) back.problems.push_back("logged: " + line.text);
        return back;
    };
    RunKind(kind);
}

}  // namespace
