#pragma once
// Stand-in for the app-events SDK: initialise (reported complete a frame later), activate the
// app, log app events. State belongs to the current engine, so each run (and each test) starts
// uninitialised.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace outside {

class FB {
  public:
    using InitDelegate = std::function<void()>;
    using HideUnityDelegate = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    static void Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity);
    static void ActivateApp();
    // `parameters` is an object of name → value.
    static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                            const nlohmann::json& parameters);

    // What the SDK would show over the game (a login screen, say): calls the hide delegate.
    static void SimulateOverlay(bool gameShown);
    // Makes the next Init report failure (tests of the failure path).
    static void FailNextInit();
};

}  // namespace outside
