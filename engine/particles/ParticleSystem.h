#pragma once
// Particle systems: emission over time and in bursts, a CPU simulation of positions, velocities
// and ages, and play/stop/clear that can include the child systems. The renderer draws the
// particles as camera-facing quads (in the system's local space or in world space).
//
// A system plays on its own when its object becomes active (`main.playOnAwake`), advances in its
// Update on game time (unscaled with `main.useUnscaledTime`), and emits along its local up axis
// (cone), in every direction (sphere) or up from a box. Over each particle's life its size,
// colour and spin can follow curves, and drag can slow it (modules off unless enabled).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A constant or a uniform range between two constants.
struct ParticleMinMax {
    float constantMin = 0;
    float constantMax = 0;
    ParticleMinMax() = default;
    ParticleMinMax(float c) : constantMin(c), constantMax(c) {}  // NOLINT: a plain number reads as a constant
    ParticleMinMax(float lo, float hi) : constantMin(lo), constantMax(hi) {}
    float constant() const { return constantMax; }
    float Evaluate(float random01) const { return constantMin + (constantMax - constantMin) * random01; }
    bool operator==(const ParticleMinMax&) const = default;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Cone, Sphere, Box };

struct ParticleBurst {
    float time = 0;  // seconds into the system's duration
    int count = 30;
    int cycleCount = 1;  // 0: every `repeatInterval` until the duration ends
    float repeatInterval = 0.01f;
    float probability = 1;
};

// A value over a particle's normalised age (0 at birth, 1 at death): linear between keys, held
// flat before the first and after the last. No keys: 1 everywhere.
struct ParticleCurveKey {
    float time = 0;
    float value = 1;
};
struct ParticleCurve {
    std::vector<ParticleCurveKey> keys;
    float Evaluate(float t) const;
};

// A colour over the normalised age, alpha included, interpolated like a curve. No keys: white.
struct ParticleGradientKey {
    float time = 0;
    Color color = Color::White();
};
struct ParticleGradient {
    std::vector<ParticleGradientKey> keys;
    Color Evaluate(float t) const;
};

struct ParticleMainModule {
    float duration = 5;
    bool loop = true;
    ParticleMinMax startDelay = 0.0f;
    ParticleMinMax startLifetime = 5.0f;
    ParticleMinMax startSpeed = 5.0f;
    ParticleMinMax startSize = 1.0f;
    ParticleMinMax startRotation = 0.0f;  // degrees, about the view axis
    Color startColor = Color::White();
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;        // degrees, cone only
    float radius = 1;        // cone base and sphere
    Vector3 scale{1, 1, 1};  // box size
};

// Multiplies the start size.
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    ParticleCurve size;
};

// Multiplies the start colour. When off, particles fade out over the last third of their life.
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    ParticleGradient color;
};

struct ParticleRotationOverLifetimeModule {
    bool enabled = false;
    ParticleMinMax angularVelocity = 0.0f;  // degrees per second, drawn per particle
};

// Drag: the speed decays as exp(-drag * t), the same at any frame rate (puffs that burst out
// and then drift).
struct ParticleLimitVelocityModule {
    bool enabled = false;
    float drag = 0;
};

struct Particle {
    Vector3 position{0, 0, 0};  // in the simulation space
    Vector3 velocity{0, 0, 0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    float age() const { return startLifetime - remainingLifetime; }
    // 0 at birth, 1 at death.
    float normalizedAge() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
};

class ParticleSystem : public Component {
  public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleRotationOverLifetimeModule rotationOverLifetime;
    ParticleLimitVelocityModule limitVelocityOverLifetime;
    uint32_t randomSeed = 0;  // 0: derived from the instance id

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (also while stopped).
    void Emit(int count);
    // Advances by `seconds` as if that much game time passed (playing systems only).
    void Simulate(float seconds, bool withChildren = true);

    // Playing from Play until stopped and its last particle died (or stopped with clearing).
    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _playing && _emitting && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    float time() const { return static_cast<float>(_time); }
    // Total particles emitted since the last Play from stopped (for tests and stats).
    int64_t emittedCount() const { return _emitted; }
    // What a particle looks like now, with the lifetime modules applied: its quad's edge length
    // and its colour.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Enabled systems in enable order, so a renderer draws them without a walk of the scene.
    static const std::vector<ParticleSystem*>& all();

  private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Restart();
    void Step(double dt);
    void Spawn(int count);
    float Random01();

    std::vector<Particle> _particles;
    std::mt19937 _rng;
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
    double _time = 0;  // in the current loop of `duration`
    double _delayLeft = 0;
    double _rateCarry = 0;
    std::vector<int> _burstCycles;  // cycles done per burst in the current loop
    int64_t _emitted = 0;
};

}  // namespace engine
