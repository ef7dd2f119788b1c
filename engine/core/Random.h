#pragma once
// The shared random source (seedable, so headless runs repeat).
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void InitState(uint32_t seed) { Gen().seed(seed); }
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max) {
        if (max < min) std::swap(min, max);
        std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
        float v = d(Gen());
        return v > max ? max : v;
    }
    // Uniform integer in [min, max), as the engine's integer range; min when max <= min.
    static int Range(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(Gen());
    }
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Gen() {
        static std::mt19937 gen(12345u);
        return gen;
    }
};

}  // namespace engine
