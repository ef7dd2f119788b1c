#pragma once
// A spot where one character does one job (clean, fight, stand guard). The point walks the
// character to itself, starts the job, runs the job's routine and announces completion; its
// owner (an action area, the characters controller) decides what happens next and releases it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ioc/Signal.h"

namespace vorsk {

class ActionPoint;
class CharacterContext;

class ActionPointSignal : public ioc::Signal<ActionPoint*> {};

class ActionPoint : public engine::Component {
  public:
    ActionPointSignal OnActionComplete;
    ActionPointSignal OnActionStart;
    // Claimed by an owner, until ActionExit.
    bool Using = false;

    // Editor display only.
    engine::Color gizmoColor{1, 1, 0, 1};
    bool showGizmo = true;

    virtual CharacterContext* Manager() const { return _manager.get(); }
    virtual void SetManager(CharacterContext* manager);
    // Claim and go: the character walks here and starts the job on arrival. The caller sets Using.
    virtual void MoveToAction(CharacterContext* manager);
    virtual void ActionStart(CharacterContext* manager);
    // Frees the point; a running job stops where it is.
    virtual void ActionExit();
    virtual void OnCompleteMoveToAction();
    virtual engine::Routine Processing() = 0;

    bool IsProcessing() const;
    // How far the job has come, 0..1; 1 once it is done. A point with no measurable job says 0.
    virtual float JobFraction() const { return 0; }

    void OnDestroy() override;

  protected:
    // Turns the character's model back to its root's heading (used by every point on exit).
    void ResetModelRotation();

  private:
    void StopWaiting();

    engine::Ref<CharacterContext> _manager;
    // The walker whose completion this point waits for, while it does.
    engine::Ref<engine::Component> _waitingOn;
    engine::RoutineHandle _processing;
};

}  // namespace vorsk
