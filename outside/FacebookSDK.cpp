/*
 * Imitates the SDK's initialisation and event calls by keeping a few flags per engine and
 * recording calls through EventsFile. Init completes in a callback on a later frame, which settles
 * the outcome and then tells the caller.
 */
#include "outside/FacebookSDK.h"

#include <memory>

#include "engine/core/EngineService.h"
#include "outside/EventsFile.h"

namespace outside {
namespace {

struct FacebookState {
    explicit FacebookState(engine::Engine&) {}
    void Tick() {}
    bool initialized = false;
    bool initializing = false;
    bool failNext = false;
    FB::HideUnityDelegate hide;
};

FacebookState* State() {
    auto* engine = engine::Engine::Current();
    return engine ? &engine::EngineService<FacebookState, engine::FramePhase::Count>::For(*engine) : nullptr;
}

constexpr const char* kSdk = "Facebook";

}  // namespace

bool FB::IsInitialized() {
    auto* s = State();
    return s && s->initialized;
}

void FB::Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity) {
    auto* s = State();
    // Without an engine nothing is recorded and onInitComplete is not called.
    if (!s) return;
    EventsFile::Append(kSdk, "Init");
    // Stored before completion, so SimulateOverlay can reach the delegate while initialisation is
    // still pending.
    s->hide = std::move(onHideUnity);
    s->initializing = true;
    OnNextFrame([onInitComplete = std::move(onInitComplete)] {
        // Looks the state up again instead of capturing the pointer from Init.
        auto* st = State();
        if (!st) return;
        st->initializing = false;
        // The flag is read here, so FailNextInit also works between Init and its completion. It is
        // then reset and affects one Init.
        st->initialized = !st->failNext;
        st->failNext = false;
        EventsFile::Append(kSdk, st->initialized ? "Initialized" : "InitFailed");
        // Called on failure too; the caller tells the outcomes apart with IsInitialized.
        if (onInitComplete) onInitComplete();
    });
}

void FB::ActivateApp() {
    EventsFile::Append(kSdk, "ActivateApp");
}

void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const nlohmann::json& parameters) {
    nlohmann::json fields = {{"name", logEvent}};
    // A missing value is written as JSON null, so the key is present either way.
    fields["valueToSum"] = valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr);
    fields["parameters"] = parameters.is_null() ? nlohmann::json::object() : parameters;
    EventsFile::Append(kSdk, "LogAppEvent", std::move(fields));
}

void FB::SimulateOverlay(bool gameShown) {
    auto* s = State();
    if (s && s->hide) s->hide(gameShown);
}

void FB::FailNextInit() {
    if (auto* s = State()) s->failNext = true;
}

}  // namespace outside
