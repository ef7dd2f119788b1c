#pragma once
// A look-out: the guard stands idle here for a random time.
#include "engine/core/Transform.h"
#include "game/world/ActionPoint.h"
#include "utilities/RangedFloat.h"

namespace vorsk {

class SeePoint : public ActionPoint {
  public:
    RangedFloat timeProcess = RangedFloat::Value(3, 10);  // seconds
    engine::Ref<engine::Transform> lookAt;                // editor marker only

    void ActionStart(CharacterContext* manager) override;
    void ActionExit() override;
    engine::Routine Processing() override;
};

}  // namespace vorsk
