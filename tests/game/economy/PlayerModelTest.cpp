/*
 * Checks the player's coins and first-launch flag in memory, on disk and across launches. Each
 * test starts on an empty save folder; Launch builds a model over the current save service, and
 * NewRun replaces that service to stand for the next start of the game. A model should be released
 * before NewRun when listeners are counted, because the events provider is shared by all runs of a
 * test.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/core/Snapshot.h"
#include "game/economy/PlayerModel.h"

using namespace vorsk;

using engine::LogLevel;

class PlayerModelTest : public SaveFolderFixture {
  protected:
    // The model as the container makes it: injected, then PostConstruct.
    std::unique_ptr<PlayerModel> Launch() {
        // The fields must be set before PostConstruct, which already reads or writes the record
        // through the service and reports a missing one as an error.
        auto model = std::make_unique<PlayerModel>();
        model->savesService = _saves;
        model->EventsProvider = _events;
        model->PostConstruct();
        return model;
    }
};

TEST_F(PlayerModelTest, NewInstallWritesTheRecordAtOnceAndIsAFirstLaunch) {
    auto player = Launch();
    EXPECT_EQ(player->coinsAmount(), 10000);
    EXPECT_TRUE(player->IsFirstLaunch());
    // The file says false from the start while the model says true, so a launch that reads this
    // untouched record is not a first one.
    EXPECT_EQ(Read("PlayerModel.data"),
              "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":3},\"SaveVersion\":0,"
              "\"Save\":{\"coinsAmount\":10000.0,\"isFirstLaunch\":false}}");
    auto snapshot = engine::Snapshot::Collect();
    EXPECT_EQ(snapshot["coins"], 10000);
    EXPECT_EQ(snapshot["isFirstLaunch"], true);

    // Quitting ends the first launch, and the quit's save-all ran before the model heard it: the
    // record is written again so that the flag on disk is false.
    player->SetCoinsAmount(123);
    _events->OnApplicationQuitEvent().Invoke();
    EXPECT_FALSE(player->IsFirstLaunch());
    EXPECT_EQ(Read("PlayerModel.data"),
              "{\"BuildVersionData\":{\"Version\":\"0.1.0\",\"BuildNumber\":3},\"SaveVersion\":0,"
              "\"Save\":{\"coinsAmount\":123.0,\"isFirstLaunch\":false}}");
}

TEST_F(PlayerModelTest, WhatASaveAllWroteIsWhatTheNextLaunchReads) {
    {
        auto first = Launch();
        first->SetCoinsAmount(2500.25);
        // Writes the model as it is in memory, which replaces the false on disk with true.
        _saves->SaveAll(false);  // during the first launch: the flag is still true in memory
    }
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":2500.25,\"isFirstLaunch\":true"),
              std::string::npos);

    NewRun();
    auto second = Launch();
    EXPECT_EQ(second->coinsAmount(), 2500.25);
    EXPECT_TRUE(second->IsFirstLaunch());
    // The first launch ended without a quit (killed after that save): it goes on until a quit
    // ends it, else every launch after it would be a first one.
    _events->OnApplicationQuitEvent().Invoke();
    EXPECT_FALSE(second->IsFirstLaunch());
    // The version counts up when a record that was read is written again: the first launch wrote
    // 0, this one read it and writes 1, and the third writes 2.
    EXPECT_NE(Read("PlayerModel.data")
                  .find("\"SaveVersion\":1,\"Save\":{\"coinsAmount\":2500.25,\"isFirstLaunch\":false}"),
              std::string::npos)
        << Read("PlayerModel.data");

    // Takes the second model's quit listener away, so that the count of 1 below is about the save
    // service and the third model alone.
    second.reset();
    NewRun();
    auto third = Launch();
    EXPECT_FALSE(third->IsFirstLaunch());
    // A record that is not a first launch does not listen to quitting.
    EXPECT_EQ(_events->OnApplicationQuitEvent().size(), 1u) << "only the save service listens";
    third->SetIsFirstLaunch(true);  // the setter's value is what a save-all writes
    _saves->SaveAll(false);
    EXPECT_NE(Read("PlayerModel.data")
                  .find("\"SaveVersion\":2,\"Save\":{\"coinsAmount\":2500.25,\"isFirstLaunch\":true}"),
              std::string::npos)
        << Read("PlayerModel.data");
}

TEST_F(PlayerModelTest, CoinsNeverGoBelowZeroAndEverySetIsReported) {
    auto player = Launch();
    std::vector<std::string> updates;
    player->Update().Add([&](const std::string& p) { updates.push_back(p); });
    struct Case {
        double set;
        double stored;
    };
    // The order matters for NaN: it is refused and leaves the amount as it was, and that is 0
    // because -0.0001 came just before. The repeated 12.5 shows that setting an equal value is
    // reported too.
    const Case cases[] = {{-5, 0},       {0, 0},       {12.5, 12.5},
                          {12.5, 12.5},  {-0.0001, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
                          {1e300, 1e300}};
    for (const auto& c : cases) {
        player->SetCoinsAmount(c.set);
        EXPECT_EQ(player->coinsAmount(), c.stored) << c.set;
        // -0.0 equals 0 in the check above, so the sign is tested on its own; it could otherwise
        // be stored as "-0.0".
        EXPECT_FALSE(std::signbit(player->coinsAmount())) << c.set;
    }
    EXPECT_EQ(updates, std::vector<std::string>(std::size(cases), "Coins"));
    // The flag raises nothing.
    player->SetIsFirstLaunch(false);
    EXPECT_EQ(updates.size(), std::size(cases));
}

TEST_F(PlayerModelTest, ADamagedOrNegativeRecordStartsSafely) {
    // A text where a number belongs makes the whole record unreadable. Its valid flag is dropped
    // as well, so the player starts as a first launch with 10000 coins.
    Write("PlayerModel.data", Wrapped("{\"coinsAmount\":\"many\",\"isFirstLaunch\":false}", 6));
    // Another record in the same folder, which must come through unchanged when the player's is
    // replaced.
    Write("Hotel.data", Wrapped("{\"IndexState\":2}", 1));
    auto damaged = Launch();
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Can't parse save data: " + _root + "/PlayerModel.data"));
    EXPECT_EQ(damaged->coinsAmount(), 10000);
    EXPECT_TRUE(damaged->IsFirstLaunch());
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":10000.0"), std::string::npos);
    EXPECT_EQ(Read("Hotel.data"), Wrapped("{\"IndexState\":2}", 1));
    damaged.reset();

    Write("PlayerModel.data", Wrapped("{\"coinsAmount\":-40.0,\"isFirstLaunch\":false}"));
    NewRun();
    EXPECT_EQ(Launch()->coinsAmount(), 0);
}

TEST_F(PlayerModelTest, StoredCoinsAreBroughtIntoRangeOrTheRecordIsSetAside) {
    struct Case {
        const char* coins;  // the stored member's text
        double loaded;
        bool warned;   // a warning says the coins were changed
        bool damaged;  // the record is unreadable: moved aside, defaults written
    };
    // -1e308 still fits a double, so it is read and raised to 0 with a warning. 1e999 and -1e999
    // do not fit, so they count as damage like null and a quoted number.
    const Case cases[] = {
        {"12.5", 12.5, false, false},   {"0.0", 0, false, false},      {"-40.0", 0, true, false},
        {"-1e308", 0, true, false},     {"null", 10000, false, true},  {"1e999", 10000, false, true},
        {"-1e999", 10000, false, true}, {"\"5\"", 10000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        _log.Clear();
        // Removed for each case, so that the folder exists afterwards only if this case moved a
        // record there.
        std::filesystem::remove_all(_damaged->path());
        Write("PlayerModel.data",
              Wrapped(std::string("{\"coinsAmount\":") + c.coins + ",\"isFirstLaunch\":false}"));
        // The record has to be on disk before the new service and model start, as the model reads
        // it in PostConstruct.
        NewRun();
        auto player = Launch();
        EXPECT_EQ(player->coinsAmount(), c.loaded);
        EXPECT_EQ(_log.Contains(LogLevel::Warning, "are below zero; they count as 0"), c.warned);
        EXPECT_EQ(_log.Contains(LogLevel::Error, "Can't parse save data"), c.damaged);
        EXPECT_EQ(std::filesystem::exists(_damaged->path()), c.damaged);
        if (c.damaged) {
            EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":10000.0"), std::string::npos);
        }
    }
}

TEST_F(PlayerModelTest, ANonFiniteAmountLeavesTheCoinsAndIsStillReported) {
    auto player = Launch();
    player->SetCoinsAmount(250);
    std::vector<std::string> updates;
    player->Update().Add([&](const std::string& p) { updates.push_back(p); });
    const double refused[] = {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double value : refused) {
        SCOPED_TRACE(value);
        _log.Clear();
        player->SetCoinsAmount(value);
        // Refused values are not turned into 0: the amount set before them stays, though listeners
        // are still told.
        EXPECT_EQ(player->coinsAmount(), 250);
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "not a finite amount"));
    }
    EXPECT_EQ(updates, std::vector<std::string>(std::size(refused), "Coins"));

    // What the money cheat does twice with its largest amount: the sum overflows and is refused.
    ICurrencyHolder& holder = *player;
    holder.SetCoinsAmount(1e308);
    // The largest double is about 1.8e308, so this sum becomes infinity and the first 1e308 stays.
    holder.SetCoinsAmount(holder.coinsAmount() + 1e308);
    EXPECT_EQ(holder.coinsAmount(), 1e308);
    _saves->SaveAll(false);
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":1e+308"), std::string::npos)
        << Read("PlayerModel.data");
    EXPECT_EQ(engine::Snapshot::Collect()["coins"], 1e308);
}

TEST_F(PlayerModelTest, WithoutASaveServiceItKeepsDefaultsAndSaysSo) {
    // savesService stays null here on purpose; the model must report it and still be usable with
    // its defaults.
    PlayerModel player;
    player.EventsProvider = _events;
    player.PostConstruct();
    EXPECT_EQ(player.coinsAmount(), 10000);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "PlayerModel has no save service"));
}
