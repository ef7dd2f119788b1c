/*
 * Simulates particle systems on the CPU and registers their settings for loading and saving.
 * Update scales the frame time and hands it to Step, which ages and moves the live particles and
 * then walks the emission clock through delay, steady rate and bursts, calling Spawn for what is
 * due. Two flags carry the life of a system: _emitting says that new particles may still come, and
 * _playing stays set until the last particle is gone as well. The evaluators for size and colour
 * read a particle's age and change nothing. Enabled systems are kept in one shared list that all()
 * exposes.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Tolerance for rounding, used both for times in seconds and for the fractional particle count.
constexpr double kEps = 1e-6;
// Bounds on one step's emission work, whatever its length: loops of the duration (a second of
// the shortest loop is 20) and cycles of one burst; what lies beyond is dropped.
constexpr double kMaxLoopsPerStep = 64;
constexpr int kMaxBurstCyclesPerStep = 1000;
const Vector3 kGravity{0, -9.81f, 0};

// These constants exist for their initialisers, which register the types during static
// initialisation. A value may be given as 5, [2, 5] or {"min": 2, "max": 5}; equal bounds are
// written back as a single number.
const bool regMinMax = RegisterFieldType<ParticleMinMax>(
    "ParticleMinMax",
    [](const Json& j, ParticleMinMax& out, FieldContext& ctx) {
        if (j.is_number()) {
            out = ParticleMinMax(j.get<float>());
            return true;
        }
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out = ParticleMinMax(j[0].get<float>(), j[1].get<float>());
            return true;
        }
        if (j.is_object() && j.contains("min") && j.contains("max")) {
            out = ParticleMinMax(j["min"].get<float>(), j["max"].get<float>());
            return true;
        }
        ctx.Error("expected a number, [min, max] or {\"min\", \"max\"}");
        return false;
    },
    [](const ParticleMinMax& v, FieldContext&) {
        return v.constantMin == v.constantMax ? Json(v.constantMax)
                                              : Json::array({v.constantMin, v.constantMax});
    });
const bool regSpace = RegisterEnum<ParticleSystemSimulationSpace>(
    "ParticleSystemSimulationSpace",
    {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
const bool regShapeType = RegisterEnum<ParticleSystemShapeType>("ParticleSystemShapeType",
                                                                {{"Cone", ParticleSystemShapeType::Cone},
                                                                 {"Sphere", ParticleSystemShapeType::Sphere},
                                                                 {"Box", ParticleSystemShapeType::Box}});
const auto regBurst = RegisterStruct<ParticleBurst>("ParticleBurst", [](FieldSet<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
    f.Field("cycleCount", &ParticleBurst::cycleCount);
    f.Field("repeatInterval", &ParticleBurst::repeatInterval);
    f.Field("probability", &ParticleBurst::probability);
});
// Initialisers in one source file run from top to bottom, so the key types are registered before
// the curve and gradient that hold them, and the component itself comes last.
const auto regCurveKey =
    RegisterStruct<ParticleCurveKey>("ParticleCurveKey", [](FieldSet<ParticleCurveKey>& f) {
        f.Field("time", &ParticleCurveKey::time);
        f.Field("value", &ParticleCurveKey::value);
    });
const auto regCurve = RegisterStruct<ParticleCurve>(
    "ParticleCurve", [](FieldSet<ParticleCurve>& f) { f.Field("keys", &ParticleCurve::keys); });
const auto regGradientKey =
    RegisterStruct<ParticleGradientKey>("ParticleGradientKey", [](FieldSet<ParticleGradientKey>& f) {
        f.Field("time", &ParticleGradientKey::time);
        f.Field("color", &ParticleGradientKey::color);
    });
const auto regGradient = RegisterStruct<ParticleGradient>(
    "ParticleGradient", [](FieldSet<ParticleGradient>& f) { f.Field("keys", &ParticleGradient::keys); });
const auto regSizeOverLifetime = RegisterStruct<ParticleSizeOverLifetimeModule>(
    "ParticleSizeOverLifetimeModule", [](FieldSet<ParticleSizeOverLifetimeModule>& f) {
        f.Field("enabled", &ParticleSizeOverLifetimeModule::enabled);
        f.Field("size", &ParticleSizeOverLifetimeModule::size);
    });
const auto regColorOverLifetime = RegisterStruct<ParticleColorOverLifetimeModule>(
    "ParticleColorOverLifetimeModule", [](FieldSet<ParticleColorOverLifetimeModule>& f) {
        f.Field("enabled", &ParticleColorOverLifetimeModule::enabled);
        f.Field("color", &ParticleColorOverLifetimeModule::color);
    });
const auto regRotationOverLifetime = RegisterStruct<ParticleRotationOverLifetimeModule>(
    "ParticleRotationOverLifetimeModule", [](FieldSet<ParticleRotationOverLifetimeModule>& f) {
        f.Field("enabled", &ParticleRotationOverLifetimeModule::enabled);
        f.Field("angularVelocity", &ParticleRotationOverLifetimeModule::angularVelocity);
    });
const auto regLimitVelocity = RegisterStruct<ParticleLimitVelocityModule>(
    "ParticleLimitVelocityModule", [](FieldSet<ParticleLimitVelocityModule>& f) {
        f.Field("enabled", &ParticleLimitVelocityModule::enabled);
        f.Field("drag", &ParticleLimitVelocityModule::drag);
    });
const auto regMain =
    RegisterStruct<ParticleMainModule>("ParticleMainModule", [](FieldSet<ParticleMainModule>& f) {
        f.Field("duration", &ParticleMainModule::duration);
        f.Field("loop", &ParticleMainModule::loop);
        f.Field("startDelay", &ParticleMainModule::startDelay);
        f.Field("startLifetime", &ParticleMainModule::startLifetime);
        f.Field("startSpeed", &ParticleMainModule::startSpeed);
        f.Field("startSize", &ParticleMainModule::startSize);
        f.Field("startRotation", &ParticleMainModule::startRotation);
        f.Field("startColor", &ParticleMainModule::startColor);
        f.Field("gravityModifier", &ParticleMainModule::gravityModifier);
        f.Field("simulationSpace", &ParticleMainModule::simulationSpace);
        f.Field("simulationSpeed", &ParticleMainModule::simulationSpeed);
        f.Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
        f.Field("playOnAwake", &ParticleMainModule::playOnAwake);
        f.Field("maxParticles", &ParticleMainModule::maxParticles);
    });
const auto regEmission =
    RegisterStruct<ParticleEmissionModule>("ParticleEmissionModule", [](FieldSet<ParticleEmissionModule>& f) {
        f.Field("enabled", &ParticleEmissionModule::enabled);
        f.Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
        f.Field("bursts", &ParticleEmissionModule::bursts);
    });
const auto regShape =
    RegisterStruct<ParticleShapeModule>("ParticleShapeModule", [](FieldSet<ParticleShapeModule>& f) {
        f.Field("enabled", &ParticleShapeModule::enabled);
        f.Field("shapeType", &ParticleShapeModule::shapeType);
        f.Field("angle", &ParticleShapeModule::angle);
        f.Field("radius", &ParticleShapeModule::radius);
        f.Field("scale", &ParticleShapeModule::scale);
    });
const auto regSystem = RegisterComponent<ParticleSystem>("ParticleSystem", [](FieldSet<ParticleSystem>& f) {
    f.Field("main", &ParticleSystem::main);
    f.Field("emission", &ParticleSystem::emission);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
    f.Field("limitVelocityOverLifetime", &ParticleSystem::limitVelocityOverLifetime);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
});
// Index of the first key at or after `t` in keys sorted by time, or keys.size().
template <typename Key>
size_t UpperKey(const std::vector<Key>& keys, float t) {
    size_t i = 0;
    while (i < keys.size() && keys[i].time < t) ++i;
    return i;
}
}  // namespace

// Times outside the keys take the nearest end value, and a curve without keys is a constant 1.
// Inside, keys[i - 1].time < t <= keys[i].time holds, so the interval has a length above zero.
// Keys (0, 1) and (1, 0) at t = 0.25 give 0.75.
float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    size_t i = UpperKey(keys, t);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const ParticleCurveKey &a = keys[i - 1], &b = keys[i];
    return math::Lerp(a.value, b.value, math::InverseLerp(a.time, b.time, t));
}

// Works like the curve, with white for an empty gradient, so multiplying by it leaves the start
// colour as it was.
Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    size_t i = UpperKey(keys, t);
    if (i == 0) return keys.front().color;
    if (i == keys.size()) return keys.back().color;
    const ParticleGradientKey &a = keys[i - 1], &b = keys[i];
    return math::Lerp(a.color, b.color, math::InverseLerp(a.time, b.time, t));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    // A curve may dip below zero; the size is held at 0 there.
    return p.startSize * std::max(0.0f, sizeOverLifetime.size.Evaluate(p.normalizedAge()));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled) {
        Color k = colorOverLifetime.color.Evaluate(p.normalizedAge());
        return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    // Without the colour module a particle fades out over the last third of its life: with 20 %
    // left, alpha is multiplied by 0.6. A zero lifetime counts as full, which avoids the division.
    float left = p.startLifetime > 0 ? p.remainingLifetime / p.startLifetime : 1;
    c.a *= std::clamp(left * 3.0f, 0.0f, 1.0f);
    return c;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// A paused system just goes on from where it was, and one that is already emitting is left alone.
// A stopped system whose particles are still alive is restarted, and those particles live on
// beside the new ones.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        if (p->_paused) {
            p->_paused = false;
            continue;
        }
        if (p->_playing && p->_emitting) continue;
        p->Restart();
    }
}

void ParticleSystem::Restart() {
    // Seeding happens once per system, so a replay continues the random sequence instead of
    // repeating it. A randomSeed of 0 derives the seed from the instance id; multiplying by an odd
    // constant keeps different 32-bit ids different.
    if (!_seeded) {
        _rng.seed(randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
        _seeded = true;
    }
    _playing = true;
    _emitting = true;
    _paused = false;
    _time = 0;
    _rateCarry = 0;
    _delayLeft = main.startDelay.Evaluate(Random01());
    // One counter per burst of the cycles already handled in the current loop.
    _burstCycles.assign(emission.bursts.size(), 0);
    _emitted = 0;
}

// Living particles finish their lives unless clearing is asked for, so _playing is dropped here
// only if none are left; otherwise Step does it later.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->_emitting = false;
        p->_paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->_particles.clear();
        if (p->_particles.empty()) p->_playing = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        if (p->_playing) p->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->_particles.clear();
        // A system that still emits keeps playing and fills up again.
        if (!p->_emitting) p->_playing = false;
    }
}

// Works on a stopped system too: _emitting is left as it is, and setting _playing makes Update
// move the new particles until they die.
void ParticleSystem::Emit(int count) {
    if (!_seeded) {
        _rng.seed(randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
        _seeded = true;
    }
    Spawn(count);
    if (!_particles.empty()) _playing = true;
}

// Passes the seconds on as they are, without simulationSpeed. Systems that are paused or not
// playing are skipped.
void ParticleSystem::Simulate(float seconds, bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        if (p->_playing && !p->_paused) p->Step(seconds);
}

namespace {
std::vector<ParticleSystem*>& Enabled() {
    // Created on first use, so it is ready even if a system is enabled while other static objects
    // are still being set up.
    static std::vector<ParticleSystem*> list;
    return list;
}
void Unlist(ParticleSystem* ps) {
    auto& list = Enabled();
    if (auto it = std::find(list.begin(), list.end(), ps); it != list.end()) list.erase(it);
}
}  // namespace

ParticleSystem::~ParticleSystem() {
    // Covers destruction without a preceding OnDisable; removing a system that is no longer listed
    // does nothing.
    Unlist(this);
}

// Returns the live list, so enabling or disabling a system while iterating over it invalidates the
// iterators.
const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return Enabled();
}

void ParticleSystem::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // Play would lift a pause, so a system that is still playing and emitting is left out and
    // keeps its pause when it is enabled again.
    if (main.playOnAwake && !(_playing && _emitting)) Play(false);
}

void ParticleSystem::OnDisable() {
    Unlist(this);
}

void ParticleSystem::Update() {
    if (!_playing || _paused) return;
    double dt = main.useUnscaledTime ? Time::S().unscaledDeltaTime : Time::S().deltaTime;
    Step(dt * main.simulationSpeed);
}

float ParticleSystem::Random01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_rng);
}

// Stops at maxParticles and drops the rest, without making up for it later. Each random property
// gets its own draw, so start speed, lifetime, size and rotation vary independently.
void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform& t = transform();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < main.maxParticles; ++i) {
        Vector3 pos{0, 0, 0}, dir{0, 1, 0};
        if (shape.enabled) {
            switch (shape.shapeType) {
                case ParticleSystemShapeType::Cone: {
                    // The square root spreads points evenly over the disc. The tilt grows with the
                    // distance from the centre: with an angle of 30 degrees a draw of 0.25 gives r
                    // = 0.5, half the radius and a tilt of 15 degrees.
                    float a = Random01() * 2 * 3.14159265f, r = std::sqrt(Random01());
                    Vector3 radial{std::cos(a), 0, std::sin(a)};
                    pos = radial * (r * shape.radius);
                    float tilt = shape.angle * math::kDeg2Rad * r;
                    dir = glm::normalize(Vector3{0, 1, 0} * std::cos(tilt) + radial * std::sin(tilt));
                    break;
                }
                case ParticleSystemShapeType::Sphere: {
                    // A uniform z with a uniform angle gives evenly spread directions. The cube
                    // root below does the same for the volume: a draw of 0.125 lands at half the
                    // radius.
                    float z = Random01() * 2 - 1, a = Random01() * 2 * 3.14159265f;
                    float s = std::sqrt(std::max(0.0f, 1 - z * z));
                    dir = {s * std::cos(a), z, s * std::sin(a)};
                    pos = dir * (shape.radius * std::cbrt(Random01()));
                    break;
                }
                case ParticleSystemShapeType::Box:
                    // Centred on the origin, so a scale of 4 covers -2 to 2. The direction stays
                    // the default, straight up.
                    pos = {(Random01() - 0.5f) * shape.scale.x, (Random01() - 0.5f) * shape.scale.y,
                           (Random01() - 0.5f) * shape.scale.z};
                    break;
            }
        }
        Particle p;
        float speed = main.startSpeed.Evaluate(Random01());
        // World particles are transformed once, at birth, and ignore later moves of the system.
        // Local ones are stored relative to it.
        p.position = world ? t.TransformPoint(pos) : pos;
        p.velocity = (world ? t.TransformDirection(dir) : dir) * speed;
        p.startLifetime = p.remainingLifetime = std::max(0.0f, main.startLifetime.Evaluate(Random01()));
        p.startSize = main.startSize.Evaluate(Random01());
        p.startColor = main.startColor;
        p.rotation = main.startRotation.Evaluate(Random01());
        if (rotationOverLifetime.enabled)
            p.angularVelocity = rotationOverLifetime.angularVelocity.Evaluate(Random01());
        _particles.push_back(p);
        ++_emitted;
    }
}

void ParticleSystem::Step(double dt) {
    // The negated test also catches NaN. An infinite step would keep the emission loop below from
    // ending.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Age and move what is alive first, so particles born this step start fresh.
    const Vector3 gravity = kGravity * main.gravityModifier;
    const float fdt = static_cast<float>(dt);
    // Exponential damping does not depend on how time is cut up: with drag 2, one step of 0.2 s
    // keeps e^-0.4, the same as two steps of 0.1 s.
    const float keep = limitVelocityOverLifetime.enabled
                           ? std::exp(-std::max(0.0f, limitVelocityOverLifetime.drag) * fdt)
                           : 1.0f;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.remainingLifetime -= fdt;
        if (p.remainingLifetime <= 1e-5f) {
            // The last particle fills the gap and i stays, so the moved one is handled next. This
            // makes removal cheap but does not keep the particles in order of age.
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * fdt) * keep;
        p.position += p.velocity * fdt;
        p.rotation += p.angularVelocity * fdt;
        ++i;
    }
    if (_emitting) {
        double left = dt;
        // The part of the step that lies after the delay still emits: with 0.3 s of delay left and
        // a step of 0.5 s, 0.2 s remain.
        if (_delayLeft > 0) {
            double d = std::min(_delayLeft, left);
            _delayLeft -= d;
            left -= d;
        }
        // The floor of 0.05 s keeps a zero or negative duration from giving spans of no length,
        // with which the loop below would not advance.
        const double loopLength = std::max(static_cast<double>(main.duration), 0.05);
        if (main.loop && left > kMaxLoopsPerStep * loopLength) {
            // Whole loops past the bound are skipped; the phase within the loop is kept.
            left = std::fmod(left, loopLength) + (kMaxLoopsPerStep - 1) * loopLength;
        }
        // Each pass covers the time up to the end of the step or of the current loop, whichever
        // comes first, so bursts are matched against times within a single loop.
        while (left > 0 && _emitting) {
            const double duration = loopLength;
            const double span = std::min(left, duration - _time);
            const double from = _time, to = _time + span;
            // Restart sized the counters; the burst list may have been edited since, and added
            // bursts start at cycle 0.
            if (_burstCycles.size() != emission.bursts.size()) _burstCycles.resize(emission.bursts.size(), 0);
            if (emission.enabled) {
                _rateCarry += emission.rateOverTime * span;
                // The fraction is carried over: a rate of 10 with spans of 0.016 s adds 0.16 each
                // time, so the seventh span reaches 1.12, emits one and keeps 0.12. The tolerance
                // lets a sum just short of a whole number count.
                const double due = std::floor(_rateCarry + kEps);
                if (due > 0) {
                    // More than the system can hold is dropped rather than counted out.
                    const int n =
                        static_cast<int>(std::min(due, static_cast<double>(std::max(main.maxParticles, 0))));
                    // Subtracts all that was due and not n, so particles dropped by the limit are
                    // not owed to later steps.
                    _rateCarry -= due;
                    Spawn(n);
                }
                for (size_t b = 0; b < emission.bursts.size() && b < _burstCycles.size(); ++b) {
                    const ParticleBurst& burst = emission.bursts[b];
                    const double interval = std::max(0.001f, burst.repeatInterval);
                    for (int done = 0;; ++done) {
                        int cycle = _burstCycles[b];
                        // A cycleCount of 0 or less repeats until the end of the loop.
                        if (burst.cycleCount > 0 && cycle >= burst.cycleCount) break;
                        double at = burst.time + cycle * interval;
                        // A cycle due exactly at the end of the span fires now. Its counter has
                        // then moved on, so the next span does not fire it again.
                        if (at >= duration || at > to + kEps) break;
                        if (at + kEps < from && cycle > 0) break;
                        if (done == kMaxBurstCyclesPerStep) {
                            // Drop the cycles left in this span.
                            const double last =
                                std::floor((std::min(to + kEps, duration) - burst.time) / interval);
                            // The counter jumps behind the last cycle of the span. With time 0, an
                            // interval of 1/256 s and a span from 0 to 8 in a loop of 10, the
                            // first 1000 cycles fire, last is 2048 and counting resumes at 2049.
                            double next = std::max(static_cast<double>(cycle), last + 1);
                            if (burst.cycleCount > 0)
                                next = std::min(next, static_cast<double>(burst.cycleCount));
                            _burstCycles[b] = static_cast<int>(std::min(next, 2147483647.0));
                            break;
                        }
                        // Counted before the probability is drawn, so a failed draw uses up the
                        // cycle instead of being tried again.
                        ++_burstCycles[b];
                        if (burst.probability >= 1 || Random01() < burst.probability) Spawn(burst.count);
                    }
                }
            }
            _time = to;
            left -= span;
            // The tolerance avoids an extra pass over a tiny remainder caused by rounding.
            if (_time + kEps >= duration) {
                if (main.loop) {
                    // A new loop makes the bursts due again, while _rateCarry is kept so that the
                    // steady rate runs evenly across the seam.
                    _time = 0;
                    std::fill(_burstCycles.begin(), _burstCycles.end(), 0);
                } else {
                    // Ends the while loop as well; the rest of the step emits nothing, and the
                    // living particles play out.
                    _emitting = false;
                }
            }
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

}  // namespace engine
