#pragma once
// Forwards the application's focus, pause and quit notifications to listeners that are not
// components, through a small component on the first context's root object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "utilities/ILumenEventsProvider.h"

namespace engine {
class GameObject;
}

namespace vorsk {

// Receives the engine's application callbacks and raises the matching event.
class LumenEventBehavior : public engine::Component {
  public:
    engine::Event<bool> OnApplicationFocusEvent;
    engine::Event<bool> OnApplicationPauseEvent;
    engine::Event<> OnApplicationQuitEvent;

    void OnApplicationFocus(bool hasFocus) {
        if (!OnApplicationFocusEvent.empty()) OnApplicationFocusEvent.Invoke(hasFocus);
    }
    void OnApplicationPause(bool pauseStatus) {
        if (!OnApplicationPauseEvent.empty()) OnApplicationPauseEvent.Invoke(pauseStatus);
    }
    void OnApplicationQuit() {
        if (!OnApplicationQuitEvent.empty()) OnApplicationQuitEvent.Invoke();
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    int _focusId = 0, _pauseId = 0, _quitId = 0;
};

class LumenEventsProvider : public ILumenEventsProvider {
  public:
    LumenEventsProvider() = default;
    ~LumenEventsProvider() override;
    LumenEventsProvider(const LumenEventsProvider&) = delete;
    LumenEventsProvider& operator=(const LumenEventsProvider&) = delete;

    engine::Event<bool>& OnApplicationFocusEvent() override { return _focus; }
    engine::Event<bool>& OnApplicationPauseEvent() override { return _pause; }
    engine::Event<>& OnApplicationQuitEvent() override { return _quit; }

    // After injection: attach to the first context's root object.
    void PostConstruct();
    // Attach to a given host object (null: stay silent).
    void AttachTo(engine::GameObject* host);
    // With the context: unsubscribe and remove the component.
    void TearDown();

    LumenEventBehavior* provider() const { return _provider.get(); }

  private:
    engine::Ref<LumenEventBehavior> _provider;
    int _focusId = 0, _pauseId = 0, _quitId = 0;
    engine::Event<bool> _focus;
    engine::Event<bool> _pause;
    engine::Event<> _quit;
};

}  // namespace vorsk
