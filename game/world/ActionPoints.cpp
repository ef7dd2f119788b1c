// The three concrete action points.
#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/world/CharacterContext.h"
#include "game/world/CleaningPoint.h"
#include "game/world/FightingPoint.h"
#include "game/world/SeePoint.h"
#include "tween/Shortcuts.h"

// ---- CleaningPoint ---------------------------------------------------------------------------

namespace vorsk {

void CleaningPoint::ActionStart(CharacterContext* manager) {
    // The base call claims the point and starts Processing; the animation and the effects come
    // after it. With a null manager the job runs without either.
    ActionPoint::ActionStart(manager);
    if (!manager) return;
    if (vorsk::Walker* w = manager->Walker()) w->SetupCustomAnimation(animationClip, nullptr);
    if (auto* smb = manager->SmbBehaviour()) smb->ShowEffects(true);
}

void CleaningPoint::ActionExit() {
    // Manager() must be read before the base ActionExit, which clears it; after that neither the
    // model nor the effects could be reached.
    if (CharacterContext* manager = Manager()) {
        ResetModelRotation();
        if (auto* smb = manager->SmbBehaviour()) smb->ShowEffects(false);
    }
    ActionPoint::ActionExit();
}

engine::Routine CleaningPoint::Processing() {
    co_await engine::NextFrame();
    if (!radiation) {
        engine::Log::Warning("CleaningPoint '" + name() + "' has no radiation to clean");
    } else {
        float rate = radiation->emission.rateOverTime;
        // _fullRate keeps the highest starting rate, so a resumed job does not fall back to zero.
        // With 10 at first and an interruption at 4, the restart leaves it at 10 and JobFraction
        // goes on from 1 - 4/10 = 0.6.
        if (rate > _fullRate) _fullRate = rate;
        // The emission falls by speed per second whatever the frame rate: 10 at speed 2 takes
        // about five seconds. speed must be positive for the loop to end.
        while (rate > 0) {
            co_await engine::NextFrame();
            // The effect can be destroyed while the routine waits, so it is tested after each
            // resume; its loss counts as cleaned.
            if (!radiation) break;
            radiation->emission.rateOverTime = rate - speed * engine::Time::deltaTime();
            rate = radiation->emission.rateOverTime;
        }
        if (radiation) radiation->Stop(true);
    }
    // Set before the last pause, so JobFraction reads 1 during that second, even with no effect
    // left to measure.
    _cleaned = true;
    co_await engine::WaitForSeconds(1);
    OnActionComplete.Dispatch(this);
}

float CleaningPoint::JobFraction() const {
    if (_cleaned) return 1;
    if (!radiation || _fullRate <= 0) return 0;
    return engine::math::Clamp01(1 - radiation->emission.rateOverTime / _fullRate);
}

// ---- FightingPoint ---------------------------------------------------------------------------

void FightingPoint::ActionStart(CharacterContext* manager) {
    ActionPoint::ActionStart(manager);
    vorsk::Walker* w = manager ? manager->Walker() : nullptr;
    if (w) w->SetupCustomAnimation(animationClip, nullptr);
    // Without an enemy the routine started by the base call still runs its time and announces
    // completion.
    if (!enemy) {
        engine::Log::Warning("FightingPoint '" + name() + "' has no enemy");
        return;
    }
    if (w) {
        engine::Transform& root = w->transform();
        // Both turn about Y only, which keeps them upright. The walker turns by its root and the
        // enemy by its model, so ResetModelRotation on exit leaves the walker's new heading alone.
        tween::LookAt(root, enemy->transform().position(), 0.5f, tween::AxisConstraint::Y, engine::math::kUp);
        if (auto* model = enemy->AnimationController())
            tween::LookAt(model->transform(), root.position(), 0.5f, tween::AxisConstraint::Y,
                          engine::math::kUp);
    }
    enemy->Attack();
}

void FightingPoint::ActionExit() {
    if (Manager()) ResetModelRotation();
    ActionPoint::ActionExit();
}

engine::Routine FightingPoint::Processing() {
    _startedAt = engine::Time::time();
    co_await engine::WaitForSeconds(kFightSeconds);
    _won = true;
    if (enemy) enemy->Dead();
    OnActionComplete.Dispatch(this);
}

float FightingPoint::JobFraction() const {
    if (_won) return 1;
    // An interrupted fight leaves _startedAt behind; the IsProcessing test makes it read 0 instead
    // of growing with the clock. Halfway through kFightSeconds the result is 0.5.
    if (_startedAt < 0 || !IsProcessing()) return 0;
    return engine::math::Clamp01(static_cast<float>((engine::Time::time() - _startedAt) / kFightSeconds));
}

// ---- SeePoint --------------------------------------------------------------------------------

void SeePoint::ActionStart(CharacterContext* manager) {
    ActionPoint::ActionStart(manager);
    if (vorsk::Walker* w = manager ? manager->Walker() : nullptr) w->Idle();
}

void SeePoint::ActionExit() {
    if (Manager()) ResetModelRotation();
    ActionPoint::ActionExit();
}

engine::Routine SeePoint::Processing() {
    // The duration is drawn once per run, so it can differ from one visit to the next.
    co_await engine::WaitForSeconds(timeProcess.Random());
    OnActionComplete.Dispatch(this);
}

namespace {
const auto kCleaning = engine::RegisterComponent<CleaningPoint, ActionPoint>("CleaningPoint", [](auto& f) {
    f.Field("radiation", &CleaningPoint::radiation);
    f.Field("animationClip", &CleaningPoint::animationClip);
    f.Field("speed", &CleaningPoint::speed);
});
const auto kFighting = engine::RegisterComponent<FightingPoint, ActionPoint>("FightingPoint", [](auto& f) {
    f.Field("enemy", &FightingPoint::enemy);
    f.Field("animationClip", &FightingPoint::animationClip);
});
const auto kSee = engine::RegisterComponent<SeePoint, ActionPoint>("SeePoint", [](auto& f) {
    f.Field("timeProcess", &SeePoint::timeProcess);
    f.Field("lookAt", &SeePoint::lookAt);
});
}  // namespace

}  // namespace vorsk
