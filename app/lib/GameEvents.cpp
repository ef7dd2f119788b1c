/*
 * Polls a few snapshot keys at a fixed interval of unscaled time and sends a line to the sink for
 * each difference from the values remembered at the previous poll. The first sight of a value is
 * reported as a starting state, later ones as changes. A key that is absent or of another type is
 * skipped and its remembered value kept.
 */
#include "app/lib/GameEvents.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Snapshot.h"

namespace app {

namespace {

// Whole coins as a whole number, else two decimals.
std::string Coins(double amount) {
    char buf[48];
    // 12.996 prints as 13 and 12.5 as 12.50.
    if (std::fabs(amount - std::round(amount)) < 0.005)
        std::snprintf(buf, sizeof buf, "%.0f", amount);
    else
        std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}

}  // namespace

void GameEvents::Tick(double unscaledTime) {
    if (_due && unscaledTime < *_due - 1e-6) return;
    // Counted from this poll, not from the missed due time, so a long frame is followed by one
    // poll and not a burst.
    _due = unscaledTime + kEverySeconds;
    for (const std::string& line : Compare(engine::Snapshot::Collect({"tiles", "coins", "visitors"})))
        _sink(line);
}

std::vector<std::string> GameEvents::Compare(const nlohmann::json& state) {
    std::vector<std::string> lines;
    if (auto tiles = state.find("tiles"); tiles != state.end() && tiles->is_array()) {
        // Buildings first seen are told together, by state.
        std::map<std::string, std::string> firstSeen;
        for (const auto& tile : *tiles) {
            if (!tile.is_object() || !tile.contains("name") || !tile.contains("state")) continue;
            const std::string name = tile["name"].get<std::string>();
            const std::string now = tile["state"].get<std::string>();
            // try_emplace leaves an existing entry as it was, so it->second is still the previous
            // state below.
            auto [it, added] = _states.try_emplace(name, now);
            if (added)
                firstSeen[now] += (firstSeen[now].empty() ? "" : ", ") + name;
            else if (it->second != now)
                lines.push_back(name + " reached " + now + " (from " + std::exchange(it->second, now) + ")");
        }
        for (const auto& [state, names] : firstSeen) lines.push_back("In " + state + ": " + names);
    }
    if (auto coins = state.find("coins"); coins != state.end() && coins->is_number()) {
        const double now = coins->get<double>();
        if (!_coins)
            lines.push_back("Coins: " + Coins(now));
        else if (now != *_coins)
            lines.push_back("Coins: " + Coins(now) + " (" + (now > *_coins ? "+" : "-") +
                            Coins(std::fabs(now - *_coins)) + ")");
        _coins = now;
    }
    if (auto visitors = state.find("visitors"); visitors != state.end() && visitors->is_object()) {
        const long now = visitors->value("count", 0L);
        if (!_visitors)
            lines.push_back("Visitors on the map: " + std::to_string(now));
        else if (now != *_visitors)
            lines.push_back("Visitors on the map: " + std::to_string(now) + " (" +
                            (now > *_visitors ? "+" : "") + std::to_string(now - *_visitors) + ")");
        _visitors = now;
    }
    return lines;
}

}  // namespace app
