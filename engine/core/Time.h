#pragma once
#include <cstdint>

namespace engine {

// Frame timing. Game time advances by the frame's delta times the time scale; real time by the
// wall clock in a window and by the fixed step headless.
class Time {
  public:
    static float deltaTime() { return static_cast<float>(S().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    static double time() { return S().time; }
    static double unscaledTime() { return S().unscaledTime; }
    static double realtimeSinceStartup() { return S().realtime; }
    static int64_t frameCount() { return S().frameCount; }

    struct State {
        double deltaTime = 0;
        double unscaledDeltaTime = 0;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double realtime = 0;
        int64_t frameCount = 0;
    };
    static State& S() {
        static State state;
        return state;
    }
};

}  // namespace engine
