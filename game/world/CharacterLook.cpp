/*
 * Poses characters, spiders and cracks in code from the state their animators are in, and
 * recolours character meshes. The LateUpdate methods share one pattern: LayerState tells what a
 * layer plays or is entering, name hashes turn that into a choice of motion, and the result is
 * written to transforms. Characters and spiders keep their present pose in fields and move it
 * towards the target with Ease; the crack's scale is computed directly. CharacterColors works
 * apart from this: Awake picks a seed, Apply draws palette colours from it, and Recoloured
 * supplies mesh copies from a cache shared by all characters.
 */
#include "game/world/CharacterLook.h"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vorsk {

namespace {

const auto kPose = engine::RegisterComponent<CharacterPose>("CharacterPose", [](auto& f) {
    f.Field("animator", &CharacterPose::animator);
    f.Field("rig", &CharacterPose::rig);
    f.Field("armL", &CharacterPose::armL);
    f.Field("armR", &CharacterPose::armR);
    f.Field("legL", &CharacterPose::legL);
    f.Field("legR", &CharacterPose::legR);
    f.Field("stride", &CharacterPose::stride);
    f.Field("swing", &CharacterPose::swing);
    f.Field("referenceSpeed", &CharacterPose::referenceSpeed);
});
const auto kColors = engine::RegisterComponent<CharacterColors>("CharacterColors", [](auto& f) {
    f.Field("meshes", &CharacterColors::meshes);
    f.Field("shirts", &CharacterColors::shirts);
    f.Field("trousers", &CharacterColors::trousers);
    f.Field("hair", &CharacterColors::hair);
    f.Field("seed", &CharacterColors::seed);
});
const auto kSpiderPose = engine::RegisterComponent<SpiderPose>("SpiderPose", [](auto& f) {
    f.Field("animator", &SpiderPose::animator);
    f.Field("body", &SpiderPose::body);
});
const auto kCrack = engine::RegisterComponent<CrackLook>("CrackLook", [](auto& f) {
    f.Field("animator", &CrackLook::animator);
    f.Field("decal", &CrackLook::decal);
});

constexpr float kTwoPi = 6.2831853f;

// Frame-rate independent easing towards a target.
float Ease(float current, float target, float rate, float dt) {
    // The share of the gap closed depends on elapsed time, not on the number of frames. At rate
    // 10, one step of 0.1 s closes 1 - exp(-1), about 63%; two steps of 0.05 s close 39% each,
    // which again makes 63%.
    return current + (target - current) * (1 - std::exp(-rate * dt));
}
engine::Vector2 Ease(engine::Vector2 c, engine::Vector2 t, float rate, float dt) {
    return {Ease(c.x, t.x, rate, dt), Ease(c.y, t.y, rate, dt)};
}
engine::Vector3 Ease(engine::Vector3 c, engine::Vector3 t, float rate, float dt) {
    return {Ease(c.x, t.x, rate, dt), Ease(c.y, t.y, rate, dt), Ease(c.z, t.z, rate, dt)};
}

// The state a layer is in or heading into.
engine::AnimatorStateInfo LayerState(const engine::Animator& a, int layer) {
    // Looking at the target of a transition lets a pose begin when the blend begins, not when it
    // is over.
    return a.IsInTransition(layer) ? a.GetNextAnimatorStateInfo(layer) : a.GetCurrentAnimatorStateInfo(layer);
}

}  // namespace

// ---- CharacterPose --------------------------------------------------------------------------

namespace {
struct NamedPose {
    int hash;
    CharacterPoseKind pose;
};
// State names hashed once: the pose is looked up every frame for every character.
const std::vector<NamedPose>& PoseStates() {
    static const std::vector<NamedPose> states = [] {
        std::vector<NamedPose> v;
        auto add = [&](const char* name, CharacterPoseKind pose) {
            v.push_back({engine::Animator::StringToHash(name), pose});
        };
        // The strings must equal the animator's state names letter for letter, odd spellings
        // included, since only their hashes are compared. A state that is not listed here shows as
        // Stand.
        add("Walk", CharacterPoseKind::Walk);
        add("Sit", CharacterPoseKind::Sit);
        add("CastomAnimation", CharacterPoseKind::Work);
        add("Drag", CharacterPoseKind::Drag);
        add("Wave", CharacterPoseKind::Wave);
        add("Salute", CharacterPoseKind::Wave);
        add("Cheer", CharacterPoseKind::Cheer);
        add("Happy", CharacterPoseKind::Cheer);
        add("Photo", CharacterPoseKind::Photo);
        return v;
    }();
    return states;
}
bool Is(const engine::AnimatorStateInfo& info, int hash) {
    // Accepts either form, so a hash made from the bare state name matches in any layer.
    return info.shortNameHash == hash || info.fullPathHash == hash;
}
const int kEmptyHash = engine::Animator::StringToHash("Empty");
const int kSpeedHash = engine::Animator::StringToHash("Speed");
const int kAttackHash = engine::Animator::StringToHash("Attack");
const int kDeadHash = engine::Animator::StringToHash("Dead");
const int kBurstHash = engine::Animator::StringToHash("Burst");
}  // namespace

CharacterPoseKind CharacterPose::CurrentPose() const {
    engine::Animator* a = animator.get();
    if (!a || !a->isInitialized()) return CharacterPoseKind::Stand;
    // Searched from the top, so an upper layer hides the ones below: Wave on layer 1 over Walk on
    // layer 0 gives Wave, while Empty on layer 1 lets Walk through.
    for (int layer = a->layerCount() - 1; layer >= 0; --layer) {
        engine::AnimatorStateInfo info = LayerState(*a, layer);
        if (Is(info, kEmptyHash)) continue;
        for (const NamedPose& n : PoseStates())
            if (Is(info, n.hash)) return n.pose;
        break;  // the top layer that plays something decides
    }
    return CharacterPoseKind::Stand;
}

void CharacterPose::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    _clock += dt;
    const CharacterPoseKind pose = CurrentPose();
    float speed = 0;
    if (engine::Animator* a = animator.get()) speed = std::max(0.0f, a->GetFloat(kSpeedHash));

    Angles t;
    // Resting values, with the arms slightly away from the body. A case below sets only the parts
    // it changes, and Stand sets none.
    t.armL = {0, -6};
    t.armR = {0, 6};
    t.rigHeight = 0.008f * std::sin(_clock * 2.2f);  // breathing
    switch (pose) {
        case CharacterPoseKind::Walk: {
            // The phase advances with distance, one full cycle per stride: speed 2, stride 1 and
            // dt 0.1 add 0.2 of a turn. Accumulating it keeps the legs from jumping when the speed
            // changes, and the lower bound prevents a division by zero.
            _phase = std::fmod(_phase + speed * dt / std::max(0.1f, stride) * kTwoPi, kTwoPi);
            // Slow walking takes smaller swings: half of referenceSpeed gives half the angle, and
            // anything above it stays at the full swing.
            float k = std::min(1.0f, speed / std::max(0.01f, referenceSpeed));
            float s = std::sin(_phase) * swing * k;
            t.legL = {s, 0};
            t.legR = {-s, 0};
            t.armL = {-0.8f * s, -6};
            t.armR = {0.8f * s, 6};
            // Highest when the legs pass each other (sine 0, cosine 1 or -1) and lowest at the
            // widest step, so the body rises twice per cycle.
            t.rigHeight = 0.05f * k * std::abs(std::cos(_phase));
            break;
        }
        case CharacterPoseKind::Sit:
            t.legL = t.legR = {-85, 0};
            t.armL = {-35, -4};
            t.armR = {-35, 4};
            t.rigHeight = -0.4f;
            break;
        case CharacterPoseKind::Work: {
            // Added to one arm and subtracted from the other, so they work in turn: the left moves
            // between -78 and -62 degrees while the right moves between -88 and -72.
            float pump = 8 * std::sin(_clock * 8);
            t.armL = {-70 + pump, 12};
            t.armR = {-80 - pump, -8};
            t.legL = {-8, -4};
            t.legR = {8, 4};
            break;
        }
        case CharacterPoseKind::Drag: {
            float sway = 14 * std::sin(_clock * 5);
            t.armL = {-165, -18};
            t.armR = {-165, 18};
            t.legL = {sway, -6};
            t.legR = {-sway, 6};
            break;
        }
        case CharacterPoseKind::Wave:
            t.armR = {-155, 20 + 22 * std::sin(_clock * 10)};
            break;
        case CharacterPoseKind::Cheer: {
            float hop = std::abs(std::sin(_clock * 6));
            t.armL = {-160, -25 - 10 * hop};
            t.armR = {-160, 25 + 10 * hop};
            t.rigHeight = 0.12f * hop;
            break;
        }
        case CharacterPoseKind::Photo:
            t.armL = {-85, 22};
            t.armR = {-85, -22};
            break;
        case CharacterPoseKind::Stand:
            break;
    }
    _target = t;
    // Walking follows the stride directly; other poses ease in.
    const float rate = pose == CharacterPoseKind::Walk ? 20.0f : 10.0f;
    // Easing from the present angles blends a change of pose from wherever the limbs happen to be,
    // even in the middle of another blend.
    _current.armL = Ease(_current.armL, t.armL, rate, dt);
    _current.armR = Ease(_current.armR, t.armR, rate, dt);
    _current.legL = Ease(_current.legL, t.legL, rate, dt);
    _current.legR = Ease(_current.legR, t.legR, rate, dt);
    _current.rigHeight = Ease(_current.rigHeight, t.rigHeight, rate, dt);
    Apply();
}

void CharacterPose::Apply() {
    // Both arrays must keep the same order, because joints and angles are paired by index.
    engine::Transform* const joints[4] = {armL.get(), armR.get(), legL.get(), legR.get()};
    const engine::Vector2 angles[4] = {_current.armL, _current.armR, _current.legL, _current.legR};
    engine::Quaternion turns[4];
    // The second component of each pair is the turn about Z, not Y; the limbs do not twist about
    // Y.
    for (int i = 0; i < 4; ++i) turns[i] = engine::math::Euler({angles[i].x, 0, angles[i].y});
    // The rig and its limbs in one pass: one renewal of their stamps instead of five.
    if (engine::Transform* r = rig.get()) {
        r->SetLocalPositionAndChildRotations({0, _current.rigHeight, 0}, joints, turns);
        return;
    }
    // Without a rig the limbs still turn, but the height is not applied.
    for (int i = 0; i < 4; ++i)
        if (joints[i]) joints[i]->SetLocalRotation(turns[i]);
}

// ---- CharacterColors ------------------------------------------------------------------------

const engine::Color CharacterColors::kShirtKey{1, 0, 1, 1};
// Vertices painted in a key colour mark the parts to recolour. The keys must stay further apart
// than the tolerance in Recoloured, or one part would take another's colour.
const engine::Color CharacterColors::kTrousersKey{0, 1, 1, 1};
const engine::Color CharacterColors::kHairKey{1, 1, 0, 1};

void CharacterColors::Awake() {
    // A seed of 0 means none was set, and the instance id is used. The multiplication spreads
    // neighbouring ids apart and wraps at 32 bits: id 1 gives 2654435761, id 2 gives 1013904226.
    Apply(seed ? seed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
}

void CharacterColors::Apply(uint32_t s) {
    std::mt19937 rng(s);
    auto pick = [&](const std::vector<engine::Color>& palette, engine::Color fallback) {
        // An empty palette returns the key colour itself, which leaves that part as painted. It
        // also takes no random number, so the later picks for the same seed shift.
        if (palette.empty()) return fallback;
        return palette[std::uniform_int_distribution<size_t>(0, palette.size() - 1)(rng)];
    };
    _shirt = pick(shirts, kShirtKey);
    _trouser = pick(trousers, kTrousersKey);
    _hair = pick(hair, kHairKey);

    // The source meshes are remembered on the first call, so a second Apply starts from the key
    // colours again; in a recoloured copy they have been replaced. Missing filters get a null
    // entry to keep the indices aligned.
    if (_originals.size() != meshes.size()) {
        _originals.clear();
        for (auto& f : meshes) _originals.push_back(f ? f->sharedMesh : nullptr);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        engine::MeshFilter* f = meshes[i].get();
        // The vertex colours are read on the CPU, so a mesh that is not readable keeps its own
        // look.
        if (f && _originals[i] && _originals[i]->isReadable())
            f->SetMesh(Recoloured(_originals[i], _shirt, _trouser, _hair));
    }
}

std::shared_ptr<engine::Mesh> CharacterColors::Recoloured(const std::shared_ptr<engine::Mesh>& original,
                                                          engine::Color shirt, engine::Color trousers,
                                                          engine::Color hair) {
    // One copy per mesh and colour choice, kept for the run: visitors dressed alike share it, the
    // palettes bound how many there are, and a copy (or its original) is never freed, so no new
    // mesh can reuse the address a backend keyed a device copy by.
    struct Entry {
        std::shared_ptr<engine::Mesh> original, mesh;
    };
    using Key =
        std::tuple<const engine::Mesh*, float, float, float, float, float, float, float, float, float>;
    static std::map<Key, Entry> cache;
    // Alpha is left out of the key because the chosen colours' alpha does not reach the copy.
    Key key{original.get(), shirt.r,    shirt.g, shirt.b, trousers.r,
            trousers.g,     trousers.b, hair.r,  hair.g,  hair.b};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.mesh;

    auto near = [](engine::Color a, engine::Color b) {
        // Allows for rounding in stored colours: against the shirt key, (0.99, 0, 1) differs by
        // 0.01 and matches, while (0.98, 0.01, 1) differs by 0.03 and does not.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f;
    };
    // Works on a copy, since other objects may use the original and later colour choices need its
    // key colours.
    auto mesh = std::make_shared<engine::Mesh>(*original);
    for (engine::Color& c : mesh->colors) {
        const float a = c.a;
        // One chain of tests, so a vertex changes at most once, even when the new shirt colour
        // happens to equal another key.
        if (near(c, kShirtKey))
            c = shirt;
        else if (near(c, kTrousersKey))
            c = trousers;
        else if (near(c, kHairKey))
            c = hair;
        // Restores the painted alpha, which the assignment above has overwritten.
        c.a = a;
    }
    mesh->MarkChanged();
    cache.emplace(key, Entry{original, mesh});
    return mesh;
}

// ---- SpiderPose -----------------------------------------------------------------------------

void SpiderPose::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    _clock += dt;
    // A gentle bob and sway, kept when there is no initialized animator or its state is neither of
    // the two below.
    engine::Vector3 pos{0, 0.02f * std::sin(_clock * 3), 0}, euler{0, 4 * std::sin(_clock * 1.3f), 0};
    float rate = 8;
    if (engine::Animator* a = animator.get(); a && a->isInitialized()) {
        engine::AnimatorStateInfo info = LayerState(*a, 0);
        if (Is(info, kAttackHash)) {
            // Rear up and strike forward, twice a second.
            float strike = std::max(0.0f, std::sin(_clock * 7));
            // At full strike the body is 0.15 up, 0.3 forward and pitched by -22 degrees; between
            // strikes it stays slightly raised at -12.
            pos = {0, 0.05f + 0.1f * strike, 0.3f * strike};
            euler = {-12 - 10 * strike, 0, 0};
            rate = 14;
        } else if (Is(info, kDeadHash)) {
            // On its back, legs in the air.
            pos = {0, 1.0f, 0};
            euler = {0, 0, 180};
            rate = 6;
        }
    }
    // The angles are eased as plain numbers, so death shows as a roll: at rate 6 about 95% of the
    // 180 degrees is done after half a second.
    _position = Ease(_position, pos, rate, dt);
    _euler = Ease(_euler, euler, rate, dt);
    if (engine::Transform* b = body.get()) {
        b->SetLocalPosition(_position);
        b->SetLocalEulerAngles(_euler);
    }
}

// ---- CrackLook ------------------------------------------------------------------------------

void CrackLook::OnEnable() {
    // Starts almost closed, so the decal does not show at its former size before the first
    // LateUpdate.
    if (engine::Transform* d = decal.get()) d->SetLocalScale({0.05f, 1, 0.05f});
}

void CrackLook::LateUpdate() {
    engine::Transform* d = decal.get();
    engine::Animator* a = animator.get();
    if (!d || !a || !a->isInitialized()) return;
    engine::AnimatorStateInfo info = LayerState(*a, 0);
    float s = 1;
    if (Is(info, kBurstHash) && !a->IsInTransition(0)) {
        // normalizedTime can run past 1 once the clip has played through; the cap holds the final
        // size.
        float t = std::min(1.0f, a->GetCurrentAnimatorStateInfo(0).normalizedTime);
        s = 1 - (1 - t) * (1 - t) * (1 - t);  // fast out of the ground, settling
        // Grows from 0.05 to exactly 1 with a small overshoot: t = 0.5 gives about 0.98, t = 0.7
        // about 1.06, and at t = 1 the sine term has faded out.
        s = 0.05f + 0.95f * s * (1 + 0.12f * std::sin(t * 3.14159f));
    } else {
        // Outside the burst the size swings gently between 0.97 and 1.03.
        s = 1 + 0.03f * std::sin(static_cast<float>(engine::Time::time()) * 2.5f);
    }
    // Only the two ground axes scale; the thickness stays at 1.
    d->SetLocalScale({s, 1, s});
}

}  // namespace vorsk
