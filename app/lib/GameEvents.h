#pragma once
// What the headless demo tells on standard error among the framework's hidden lines: buildings
// reaching a state, coins earned or spent, visitors arriving and leaving. It reads the state
// snapshot's "tiles", "coins" and "visitors" once a second of unscaled time, so it sees only
// what a reader of the snapshot would.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class GameEvents {
  public:
    static constexpr double kEverySeconds = 1;
    using Sink = std::function<void(const std::string&)>;

    explicit GameEvents(Sink sink) : _sink(std::move(sink)) {}

    // Looks at the snapshot when a second has passed since the last look.
    void Tick(double unscaledTime);
    // The lines one look at `state` (an object with those three keys) gives after the looks before.
    std::vector<std::string> Compare(const nlohmann::json& state);

  private:
    Sink _sink;
    std::optional<double> _due;
    std::map<std::string, std::string> _states;  // building name -> state
    std::optional<double> _coins;
    std::optional<long> _visitors;
};

}  // namespace app
