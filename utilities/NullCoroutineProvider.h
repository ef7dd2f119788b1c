/*
 * Stands in for a real coroutine runner: each call ignores its argument and logs a warning under
 * this type, so callers need no null check.
 */
#pragma once
// Warns; runs nothing and hands out no handle.
#include "kit/NullDebug.h"
#include "utilities/ICoroutineProvider.h"

namespace vorsk {

class NullCoroutineProvider : public ICoroutineProvider {
  public:
    engine::RoutineHandle StartCoroutine(engine::Routine) override {
        NullDebug::LogWarning<NullCoroutineProvider>();
        return {};
    }
    void StopCoroutine(engine::RoutineHandle) override { NullDebug::LogWarning<NullCoroutineProvider>(); }
    void StopAllCoroutines() override { NullDebug::LogWarning<NullCoroutineProvider>(); }
};

}  // namespace vorsk
