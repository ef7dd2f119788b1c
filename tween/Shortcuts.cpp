/*
 * Builds ready-made tweens that move, rotate, scale or punch a transform. Most wrap a getter and a
 * setter in a property tween through On, with Component narrowing that to one axis. Looking at a
 * point and punching need more state, so they use their own animation types, which record the
 * start in Startup and write the transform in Apply. The tweens refer to the transform without
 * owning it, so it must still exist whenever one of them reads or writes it.
 */
#include "tween/Shortcuts.h"

#include <cmath>

namespace tween {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// The closures passed in hold a reference to the same transform that is recorded here as the
// tween's target.
template <class G, class S, class V>
Tween On(Transform& t, G get, S set, V to, float duration) {
    Tween tw = Tween::To(std::move(get), std::move(set), to, duration);
    tw.SetTarget(&t);
    return tw;
}

// One component of a vector property.
template <int Axis, class Get, class Set>
Tween Component(Transform& t, Get get, Set set, float to, float duration) {
    return On(
        t, [&t, get] { return (t.*get)()[Axis]; },
        [&t, get, set](float v) {
            // The whole vector is read again on each update and only one axis is replaced, so an x
            // tween and a y tween can run on the same property without undoing each other.
            Vector3 p = (t.*get)();
            p[Axis] = v;
            (t.*set)(p);
        },
        to, duration);
}

struct LookAnim final : detail::Anim {
    Transform* t = nullptr;
    Vector3 towards{}, up{};
    AxisConstraint axis = AxisConstraint::None;
    Quaternion start{}, end{};
    // Fixes both end rotations once, from where the transform stands at this moment; Apply only
    // blends between them, so later movement does not change the aim.
    void Startup(bool, bool) override {
        start = t->rotation();
        Vector3 dir = towards - t->position();
        switch (axis) {
            case AxisConstraint::X:
                // Dropping a component keeps the aim in a plane: with Y constrained, a direction
                // of (3, 4, 0) becomes (3, 0, 0).
                dir.x = 0;
                break;
            case AxisConstraint::Y:
                dir.y = 0;
                break;
            case AxisConstraint::Z:
                dir.z = 0;
                break;
            case AxisConstraint::None:
                break;
        }
        // A direction of almost no length cannot be normalised, so the transform then keeps its
        // starting rotation.
        end = glm::length(dir) > 1e-6f ? engine::math::LookRotation(glm::normalize(dir), up) : start;
    }
    void Apply(float e) override { t->SetRotation(glm::slerp(start, end, e)); }
};

enum class PunchKind { Position, Scale, Rotation };

struct PunchAnim final : detail::Anim {
    Transform* t = nullptr;
    PunchKind kind = PunchKind::Position;
    Vector3 punch{}, start{};
    Quaternion startRot{};
    int vibrato = 10;
    float elasticity = 1;
    void Startup(bool, bool) override {
        // A rotation punch takes the scale branch here too, but it uses only startRot.
        start = kind == PunchKind::Position ? t->localPosition() : t->localScale();
        startRot = t->localRotation();
    }
    void Apply(float e) override {
        // The offset is always applied to the recorded start and not to the current value, so it
        // does not pile up from update to update. The curve is 0 at the end, which brings the
        // transform back to its start.
        Vector3 offset = punch * PunchCurve(e, vibrato, elasticity);
        switch (kind) {
            case PunchKind::Position:
                t->SetLocalPosition(start + offset);
                break;
            case PunchKind::Scale:
                t->SetLocalScale(start + offset);
                break;
            case PunchKind::Rotation:
                t->SetLocalRotation(startRot * engine::math::Euler(offset));
                break;
        }
    }
};

Tween Punch(Transform& t, PunchKind kind, Vector3 punch, float duration, int vibrato, float elasticity) {
    auto anim = std::make_unique<PunchAnim>();
    anim->t = &t;
    anim->kind = kind;
    anim->punch = punch;
    // A vibrato of 0 would make the sine 0 throughout and the punch would not move at all.
    anim->vibrato = std::max(1, vibrato);
    anim->elasticity = engine::math::Clamp01(elasticity);
    Tween tw = Tween::Make(std::move(anim), duration);
    // PunchCurve already shapes the motion, so progress has to reach it evenly.
    tw.SetEase(Ease::Linear).SetTarget(&t);
    return tw;
}

// FastBeyond360 tweens the angles themselves and so keeps whole turns. The other path goes through
// a quaternion, in which 370 and 10 degrees are the same orientation, so extra turns are lost.
Tween RotateImpl(Transform& t, Vector3 eulerTo, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        if (local)
            return On(
                t, [&t] { return t.localEulerAngles(); }, [&t](Vector3 e) { t.SetLocalEulerAngles(e); },
                eulerTo, duration);
        return On(
            t, [&t] { return t.eulerAngles(); }, [&t](Vector3 e) { t.SetEulerAngles(e); }, eulerTo, duration);
    }
    Quaternion q = engine::math::Euler(eulerTo);
    return local ? LocalRotateQuaternion(t, q, duration) : RotateQuaternion(t, q, duration);
}
}  // namespace

// A sine that makes vibrato half swings and fades out linearly, with backward swings scaled by
// elasticity. With vibrato 10, p = 0.05 gives 1 * 0.95 = 0.95, and p = 0.15 gives -0.85, which
// elasticity 0.5 reduces to -0.425.
float PunchCurve(float p, int vibrato, float elasticity) {
    p = engine::math::Clamp01(p);
    float swing = std::sin(kPi * static_cast<float>(vibrato) * p) * (1.0f - p);
    return swing < 0 ? swing * elasticity : swing;
}

// Writes the whole vector on each update, so unlike the single-axis versions it overrides changes
// made to the other axes in the meantime.
Tween Move(Transform& t, Vector3 to, float d) {
    return On(
        t, [&t] { return t.position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to, d);
}
Tween MoveX(Transform& t, float to, float d) {
    return Component<0>(t, &Transform::position, &Transform::SetPosition, to, d);
}
Tween MoveY(Transform& t, float to, float d) {
    return Component<1>(t, &Transform::position, &Transform::SetPosition, to, d);
}
Tween MoveZ(Transform& t, float to, float d) {
    return Component<2>(t, &Transform::position, &Transform::SetPosition, to, d);
}
Tween LocalMove(Transform& t, Vector3 to, float d) {
    return On(
        t, [&t] { return t.localPosition(); }, [&t](Vector3 p) { t.SetLocalPosition(p); }, to, d);
}
Tween LocalMoveX(Transform& t, float to, float d) {
    return Component<0>(t, &Transform::localPosition, &Transform::SetLocalPosition, to, d);
}
Tween LocalMoveY(Transform& t, float to, float d) {
    return Component<1>(t, &Transform::localPosition, &Transform::SetLocalPosition, to, d);
}
Tween LocalMoveZ(Transform& t, float to, float d) {
    return Component<2>(t, &Transform::localPosition, &Transform::SetLocalPosition, to, d);
}

Tween Rotate(Transform& t, Vector3 e, float d, RotateMode mode) {
    return RotateImpl(t, e, d, mode, false);
}
Tween LocalRotate(Transform& t, Vector3 e, float d, RotateMode mode) {
    return RotateImpl(t, e, d, mode, true);
}
Tween RotateQuaternion(Transform& t, Quaternion to, float d) {
    return On(
        t, [&t] { return t.rotation(); }, [&t](Quaternion q) { t.SetRotation(q); }, to, d);
}
Tween LocalRotateQuaternion(Transform& t, Quaternion to, float d) {
    return On(
        t, [&t] { return t.localRotation(); }, [&t](Quaternion q) { t.SetLocalRotation(q); }, to, d);
}
// The target point is copied, so the tween does not follow something that moves after this call.
Tween LookAt(Transform& t, Vector3 towards, float d, AxisConstraint axis, Vector3 up) {
    auto anim = std::make_unique<LookAnim>();
    anim->t = &t;
    anim->towards = towards;
    anim->axis = axis;
    anim->up = up;
    Tween tw = Tween::Make(std::move(anim), d);
    tw.SetTarget(&t);
    return tw;
}

Tween Scale(Transform& t, Vector3 to, float d) {
    return On(
        t, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, to, d);
}
// All three axes end at the same value, even if the scale was uneven before.
Tween Scale(Transform& t, float to, float d) {
    return Scale(t, Vector3{to, to, to}, d);
}
Tween ScaleX(Transform& t, float to, float d) {
    return Component<0>(t, &Transform::localScale, &Transform::SetLocalScale, to, d);
}
Tween ScaleY(Transform& t, float to, float d) {
    return Component<1>(t, &Transform::localScale, &Transform::SetLocalScale, to, d);
}
Tween ScaleZ(Transform& t, float to, float d) {
    return Component<2>(t, &Transform::localScale, &Transform::SetLocalScale, to, d);
}

Tween PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, PunchKind::Position, punch, d, vibrato, elasticity);
}
Tween PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, PunchKind::Scale, punch, d, vibrato, elasticity);
}
// Here the punch holds Euler angles, which are turned into a rotation applied on top of the
// starting one.
Tween PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, PunchKind::Rotation, punch, d, vibrato, elasticity);
}

}  // namespace tween
