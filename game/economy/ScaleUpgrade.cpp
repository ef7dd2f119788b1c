/*
 * Switches objects on and off, either at once or through tween sequences that are returned to the
 * caller. The instant calls write the scale and the active flag directly. ShowSequence moves and
 * shrinks its objects as soon as it is called, before any tween runs, while HideSequence only
 * builds tweens and callbacks. Null entries are skipped throughout.
 */
#include "game/economy/ScaleUpgrade.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tween/Shortcuts.h"

namespace vorsk {

namespace {
constexpr float kDropHeight = 10.0f;
constexpr float kGrowDuration = 0.2f;
constexpr float kPunchDuration = 0.2f;
}  // namespace

void ScaleUpgrade::Show(engine::GameObject* object) const {
    if (!object) return;
    object->SetActive(true);
    // Undoes the 0.98 that Hide leaves behind. The scale is set to 1 whatever it was before, so an
    // object's own size has to come from its mesh or its children.
    object->transform().SetLocalScale(engine::Vector3(1));
}

void ScaleUpgrade::Hide(engine::GameObject* object) const {
    if (!object) return;
    object->transform().SetLocalScale(engine::Vector3(hideScale));
    object->SetActive(false);
}

void ScaleUpgrade::Show(const Objects& objects) const {
    for (const auto& o : objects) Show(o.get());
}

void ScaleUpgrade::Hide(const Objects& objects) const {
    for (const auto& o : objects) Hide(o.get());
}

tween::Sequence ScaleUpgrade::ShowSequence(const Objects& objects) const {
    for (const auto& o : objects) {
        if (!o) continue;
        engine::Transform& t = o->transform();
        t.SetLocalScale(engine::Vector3(0));
        o->SetActive(true);
        // All objects are raised in a first pass, and the second pass aims 10 below the raised
        // height. An object at y 2 goes to 12 and its move ends at 2 again, so it must be at rest
        // when this is called.
        t.SetPosition(t.position() + engine::math::kUp * kDropHeight);
    }
    tween::Sequence sequence = tween::Sequence::Create();
    for (const auto& o : objects) {
        if (!o) continue;
        engine::Transform& t = o->transform();
        sequence.Append(tween::MoveY(t, t.position().y - kDropHeight, durationSide));
        sequence.Join(tween::Scale(t, 1.0f, kGrowDuration));
        sequence.Append(tween::PunchScale(t, engine::Vector3(0, 1, 0), kPunchDuration, 10, 1));
    }
    return sequence;
}

tween::Sequence ScaleUpgrade::HideSequence(const Objects& objects) const {
    tween::Sequence sequence = tween::Sequence::Create();
    // Goes backwards, so the object shown last is the first to leave.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!*it) continue;
        engine::Ref<engine::GameObject> object = *it;
        engine::Transform& t = object->transform();
        sequence.Append(tween::ScaleY(t, 0.0f, durationInterior));
        // The tween before this flattens only the y axis; this one, with no duration, brings x and
        // z to zero as well.
        sequence.Append(tween::Scale(t, 0.0f, 0.0f));
        // Runs long after the loop has ended, so it keeps its own reference and tests it again
        // before use.
        sequence.AppendCallback([object] {
            if (object) object->SetActive(false);
        });
    }
    return sequence;
}

}  // namespace vorsk
