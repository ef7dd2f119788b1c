/*
 * Checks how GameEvents turns successive game states into lines of text. One test hands states
 * straight to Compare, the other drives Tick with times and collects the lines through the
 * callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/GameEvents.h"
#include "engine/core/Snapshot.h"

using app::GameEvents;
using Lines = std::vector<std::string>;

namespace {
// Two tiles, coins and a visitor count. The list stays empty, so the visitor lines expected below
// can only come from `count`.
nlohmann::json State(const char* hotel, const char* reactor, double coins, int visitors) {
    return {{"tiles", {{{"name", "Hotel"}, {"state", hotel}}, {{"name", "Reactor"}, {"state", reactor}}}},
            {"coins", coins},
            {"visitors", {{"count", visitors}, {"list", nlohmann::json::array()}}}};
}
}  // namespace

TEST(GameEventsTest, TellsWhatChangedBetweenLooks) {
    GameEvents events([](const std::string&) {});
    struct Step {
        nlohmann::json state;
        Lines lines;
    } steps[] = {
        {State("Radiation", "Radiation", 10000, 0),
         {"In Radiation: Hotel, Reactor", "Coins: 10000", "Visitors on the map: 0"}},
        {State("Radiation", "Radiation", 10000, 0), {}},
        {State("SpiderAttack", "Radiation", 10012.5, 2),
         {"Hotel reached SpiderAttack (from Radiation)", "Coins: 10012.50 (+12.50)",
          "Visitors on the map: 2 (+2)"}},
        {State("SpiderAttack", "Radiation", 9712.5, 1),
         {"Coins: 9712.50 (-300)", "Visitors on the map: 1 (-1)"}},
        // Before the game scene there is no coin holder and no map: nothing to tell of them.
        {nlohmann::json{{"tiles", nlohmann::json::array()}}, {}},
    };
    // One object sees all the steps, so their order matters: 10012.5 followed by 9712.5 gives
    // -300.
    for (const Step& s : steps) EXPECT_EQ(events.Compare(s.state), s.lines) << s.state.dump();
}

TEST(GameEventsTest, LooksAtTheSnapshotOnceASecondOfUnscaledTime) {
    int looks = 0;
    // The value grows by 10 with each read, so an extra or missing look changes the told lines as
    // well as the count.
    engine::SnapshotKey coins("coins", [&] { return nlohmann::json(++looks * 10); });
    Lines told;
    GameEvents events([&](const std::string& line) { told.push_back(line); });
    for (int frame = 0; frame <= 31; ++frame) events.Tick(frame * 0.1);  // 0 to 3.1 s
    // The first tick looks at once, then a look falls due near 1, 2 and 3 s, which makes four in
    // 32 ticks.
    EXPECT_EQ(looks, 4);
    EXPECT_EQ(told, (Lines{"Coins: 10", "Coins: 20 (+10)", "Coins: 30 (+10)", "Coins: 40 (+10)"}));
}
