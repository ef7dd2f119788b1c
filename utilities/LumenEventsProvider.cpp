/*
 * Relays application focus, pause and quit in two hops: the engine's application events reach a
 * component, whose own events then reach the provider's, where outside listeners subscribe. Those
 * listeners stay subscribed across AttachTo and TearDown, because both change only the link to the
 * component.
 */
#include "utilities/LumenEventsProvider.h"

#include "engine/core/Engine.h"
#include "ioc/Context.h"

namespace vorsk {

void LumenEventBehavior::Awake() {
    auto& app = engine::Engine::Get().application();
    _focusId = app.focusChanged.Add([this](bool v) { OnApplicationFocus(v); });
    _pauseId = app.pauseChanged.Add([this](bool v) { OnApplicationPause(v); });
    _quitId = app.quitting.Add([this] { OnApplicationQuit(); });
}

void LumenEventBehavior::OnDestroy() {
    if (engine::Engine* e = engine::Engine::Current()) {
        auto& app = e->application();
        app.focusChanged.Remove(_focusId);
        app.pauseChanged.Remove(_pauseId);
        app.quitting.Remove(_quitId);
    }
}

LumenEventsProvider::~LumenEventsProvider() {
    TearDown();
}

void LumenEventsProvider::PostConstruct() {
    ioc::Context* first = ioc::Context::firstContext();
    AttachTo(first ? first->rootObject() : nullptr);
}

void LumenEventsProvider::AttachTo(engine::GameObject* host) {
    // Detaching first keeps a single link, and it means a null host also detaches. Without it a
    // second attach would overwrite the ids and leave the old handlers subscribed.
    TearDown();
    if (!host) return;
    _provider = host->AddComponent<LumenEventBehavior>();
    _focusId = _provider->OnApplicationFocusEvent.Add([this](bool v) {
        if (!_focus.empty()) _focus.Invoke(v);
    });
    _pauseId = _provider->OnApplicationPauseEvent.Add([this](bool v) {
        if (!_pause.empty()) _pause.Invoke(v);
    });
    _quitId = _provider->OnApplicationQuitEvent.Add([this] {
        if (!_quit.empty()) _quit.Invoke();
    });
}

void LumenEventsProvider::TearDown() {
    if (LumenEventBehavior* p = _provider.get()) {
        // The handlers capture this, so the destructor relies on their removal here.
        p->OnApplicationFocusEvent.Remove(_focusId);
        p->OnApplicationPauseEvent.Remove(_pauseId);
        p->OnApplicationQuitEvent.Remove(_quitId);
        if (engine::Engine* e = engine::Engine::Current()) e->Destroy(p);
    }
    _provider.reset();
}

}  // namespace vorsk
