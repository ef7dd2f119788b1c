#pragma once
// How characters and spiders move and dress on screen, separate from what they do: a pose per
// animator state (limbs swing while walking, arms go up while dragged or cheering, legs fold to
// sit), each visitor's own clothes and hair colours, the spider's lunge and fall, and the crack
// opening in the ground. The clips are timing only, so poses are computed here from the
// controller's current states; nothing in the game reads them back.
#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace vorsk {

enum class CharacterPoseKind { Stand, Walk, Sit, Work, Drag, Wave, Cheer, Photo };

// On the character's model: turns the limb joints (local x for forward/back, z for out to the
// side) and raises or lowers the rig, easing towards the pose of the playing state.
class CharacterPose : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> rig;  // holds the body and the limbs; bobs and sits
    engine::Ref<engine::Transform> armL, armR, legL, legR;
    float stride = 1.3f;  // metres walked per full step cycle
    float swing = 32;     // degrees of leg swing at the reference speed
    float referenceSpeed = 2;

    // The pose the animator's states ask for: the top layer that plays something else than
    // "Empty" decides, a state being entered counts as entered.
    CharacterPoseKind CurrentPose() const;
    // Where the joints are heading now (degrees about x and z per limb), for tests.
    struct Angles {
        engine::Vector2 armL{0, 0}, armR{0, 0}, legL{0, 0}, legR{0, 0};
        float rigHeight = 0;
    };
    const Angles& target() const { return _target; }
    const Angles& current() const { return _current; }

    void LateUpdate() override;

  private:
    void Apply();
    Angles _target, _current;
    float _phase = 0;  // radians through the step cycle
    float _clock = 0;  // seconds, for gestures
};

// On a visitor: its own shirt, trousers and hair colours, drawn from the palettes with a seeded
// random. The listed meshes' key colours (pure magenta shirt, cyan trousers, yellow hair) are
// replaced in copies shared by every visitor dressed alike, so visitors still share materials.
class CharacterColors : public engine::Component {
  public:
    static const engine::Color kShirtKey, kTrousersKey, kHairKey;

    std::vector<engine::Ref<engine::MeshFilter>> meshes;
    std::vector<engine::Color> shirts, trousers, hair;
    uint32_t seed = 0;  // 0: from the instance id

    void Awake() override;
    // Picks the colours for `seed` and recolours the meshes (from their original colours).
    void Apply(uint32_t seed);
    engine::Color shirt() const { return _shirt; }
    engine::Color trouser() const { return _trouser; }
    engine::Color hairColor() const { return _hair; }

  private:
    static std::shared_ptr<engine::Mesh> Recoloured(const std::shared_ptr<engine::Mesh>& original,
                                                    engine::Color shirt, engine::Color trousers,
                                                    engine::Color hair);
    std::vector<std::shared_ptr<engine::Mesh>> _originals;
    engine::Color _shirt, _trouser, _hair;
};

// On the spider's model: idles with a breathing bob, lunges while attacking and falls on its
// back when dead.
class SpiderPose : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> body;

    void LateUpdate() override;

  private:
    engine::Vector3 _position{0, 0, 0}, _euler{0, 0, 0};
    float _clock = 0;
};

// On the crack: the fissure decal grows out of the ground while "Burst" plays, then stays open
// with a slow glow pulse.
class CrackLook : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> decal;

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace vorsk
