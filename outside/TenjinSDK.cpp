/*
 * Imitates the SDK by keeping one object per API key for the current engine and recording its
 * calls through EventsFile. getInstance creates an object on first use and returns the same one
 * afterwards; consent, connection and event calls then update that object's own state.
 */
#include "outside/TenjinSDK.h"

#include <map>
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "outside/EventsFile.h"

namespace outside {
namespace {

struct TenjinState {
    explicit TenjinState(engine::Engine&) {}
    void Tick() {}
    std::map<std::string, std::unique_ptr<BaseTenjin>> instances;
};

constexpr const char* kSdk = "Tenjin";

}  // namespace

BaseTenjin& Tenjin::getInstance(const std::string& apiKey) {
    auto* engine = engine::Engine::Current();
    if (!engine) {
        // One object serves all calls made without an engine, whatever the key. Connect on it then
        // completes nothing, because OnNextFrame drops the callback.
        static BaseTenjin detached{std::string()};
        return detached;
    }
    auto& state = engine::EngineService<TenjinState, engine::FramePhase::Count>::For(*engine);
    // operator[] inserts an empty slot for a new key, so a null slot means first use, and
    // getInstance is recorded once per key.
    auto& slot = state.instances[apiKey];
    if (!slot) {
        slot = std::make_unique<BaseTenjin>(apiKey);
        // The key itself stays out of the log and the file.
        EventsFile::Append(kSdk, "getInstance");
    }
    return *slot;
}

int Tenjin::instanceCount() {
    auto* engine = engine::Engine::Current();
    // The detached object is not counted.
    if (!engine) return 0;
    return static_cast<int>(
        engine::EngineService<TenjinState, engine::FramePhase::Count>::For(*engine).instances.size());
}

void BaseTenjin::OptIn() {
    _optedIn = true;
    EventsFile::Append(kSdk, "OptIn");
}

void BaseTenjin::OptOut() {
    _optedIn = false;
    EventsFile::Append(kSdk, "OptOut");
}

void BaseTenjin::Connect() {
    EventsFile::Append(kSdk, "Connect");
    // The instance lives as long as its engine's state, and the callback runs only while that
    // engine is current.
    OnNextFrame([this] {
        // Set on a later frame, so code running right after Connect still sees the instance
        // unconnected.
        _connected = true;
        EventsFile::Append(kSdk, "Connected");
    });
}

void BaseTenjin::SendEvent(const std::string& eventName) {
    ++_eventsSent;
    EventsFile::Append(kSdk, "SendEvent", {{"name", eventName}});
}

void BaseTenjin::SendEvent(const std::string& eventName, const std::string& eventValue) {
    ++_eventsSent;
    // Pairs that start with a string form a JSON object, here with the keys name and value.
    EventsFile::Append(kSdk, "SendEvent", {{"name", eventName}, {"value", eventValue}});
}

}  // namespace outside
