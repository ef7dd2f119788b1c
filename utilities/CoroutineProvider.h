#pragma once
// Runs routines for objects that are not components, on a hidden host component of the first
// context's root object: they follow the engine's frame and stop when the host goes.
#include "engine/core/Component.h"
#include "utilities/ICoroutineProvider.h"

namespace engine {
class GameObject;
}

namespace vorsk {

// Only hosts routines.
class CoroutineProviderBehaviour : public engine::Component {};

class CoroutineProvider : public ICoroutineProvider {
  public:
    CoroutineProvider() = default;
    ~CoroutineProvider() override;
    CoroutineProvider(const CoroutineProvider&) = delete;
    CoroutineProvider& operator=(const CoroutineProvider&) = delete;

    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
    void StopCoroutine(engine::RoutineHandle handle) override;
    void StopAllCoroutines() override;

    void PostConstruct();
    void AttachTo(engine::GameObject* host);
    void TearDown();

    CoroutineProviderBehaviour* provider() const { return _provider.get(); }

  private:
    engine::Ref<CoroutineProviderBehaviour> _provider;
};

}  // namespace vorsk
