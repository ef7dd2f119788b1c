#pragma once
// What must hold in the game scene at every moment of play, checked from the outside: each check
// reads the live objects and returns one line per broken rule (empty when all is well).
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace vorsk {
class ICurrencyHolder;
}
using vorsk::ICurrencyHolder;

namespace soak {

// Every check below, on the active scene, as one object: the window check remembers what it saw at
// the last call. Nothing is checked (and nothing reported) while the active scene is not the game
// scene.
class Invariants {
  public:
    std::vector<std::string> Check(engine::Engine& engine);

  private:
    std::set<int> _unregisteredShown;
};

// The single checks, for tests and for reading the rules.
// Visitors in the scene (tracked and visible) never above the controller's limit.
void CheckVisitors(engine::Engine& engine, std::vector<std::string>& out);
// Every action point's `Using` flag matches its manager, the manager belongs to the owner that
// claimed the point (a squad in the area, or a visitor of the controller), and no character holds
// two points at once.
void CheckActionPoints(engine::Engine& engine, std::vector<std::string>& out);
// Coins never negative and never NaN.
void CheckCoins(std::vector<std::string>& out);
// No window layer with two open windows: a window shown beside the registered one is allowed only
// while it animates (a replaced popup shrinking away), so one that `lastUnregistered` (the ids of
// the shown, unregistered windows at the previous check, updated here) already held is reported.
// The window the register names as open must be shown.
void CheckWindows(engine::Engine& engine, std::set<int>& lastUnregistered, std::vector<std::string>& out);
// Squad characters stand on the navigation mesh and at a finite position.
void CheckSquads(engine::Engine& engine, std::vector<std::string>& out);
// Every squad is in exactly one area (walking to its points or at work there), or held by a live
// drag: one whose finger is still down, while the app has focus and runs. No squad is in two areas.
void CheckSquadAreas(engine::Engine& engine, std::vector<std::string>& out);
// The camera rig stands inside its view bounds on the ground plane, give or take `tolerance`
// (the rig eases towards a target at the edge).
constexpr float kCameraBoundsTolerance = 1.0f;
void CheckCamera(engine::Engine& engine, std::vector<std::string>& out,
                 float tolerance = kCameraBoundsTolerance);

// The player's coins as the application context holds them; null before the boot binds them.
std::shared_ptr<ICurrencyHolder> CurrencyHolder();

// Whether the game scene is the active one.
bool InGame(engine::Engine& engine);

}  // namespace soak
