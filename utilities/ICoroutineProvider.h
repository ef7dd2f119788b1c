#pragma once
// Runs routines across frames for objects that are not components.
#include "engine/core/Routine.h"

namespace vorsk {

class ICoroutineProvider {
  public:
    virtual ~ICoroutineProvider() = default;
    virtual engine::RoutineHandle StartCoroutine(engine::Routine routine) = 0;
    virtual void StopCoroutine(engine::RoutineHandle handle) = 0;
    virtual void StopAllCoroutines() = 0;
};

}  // namespace vorsk
