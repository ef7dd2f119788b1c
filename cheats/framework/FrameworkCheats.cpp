/*
 * Implements the cheats that control the cheat system itself and registers them as their static
 * constants initialise. The show-on-start cheat forwards to the cheat service, while the overlay
 * cheats use an integer preference as their single source of truth. A toggle writes that
 * preference, applies it to the overlay object and then runs the listeners, so a listener that
 * reads the state back sees the new value.
 */
#include "cheats/framework/FrameworkCheats.h"

#include <algorithm>

#include "cheats/core/CheatRegistration.h"
#include "engine/storage/PlayerPrefs.h"

namespace vorsk {

namespace CheatsFramework {

// Subscribing the same callback twice keeps one entry, and removing an unknown one does nothing,
// so callers need not track their state.
void CheatCallbackList::Handle(const CheatCallback& callback, bool subscribe) {
    auto it = std::find(_callbacks.begin(), _callbacks.end(), callback);
    if (subscribe && it == _callbacks.end()) _callbacks.push_back(callback);
    if (!subscribe && it != _callbacks.end()) _callbacks.erase(it);
}

void CheatCallbackList::Invoke() const {
    // Iterates over a copy because a callback may subscribe or unsubscribe while running, which
    // would invalidate iterators into _callbacks. A callback removed during the round is still
    // called in that round.
    auto copy = _callbacks;
    for (const auto& c : copy) c();
}

void CheatSettings::ToggleShowOnStart() {
    if (auto service = CheatService.lock()) service->SetShowOnStart(!service->ShowOnStart());
}

bool CheatSettings::GetShowOnStart() {
    auto service = CheatService.lock();
    // A service that has already gone reads as false.
    return service && service->ShowOnStart();
}

void CheatSettings::ShowOnStartHandler(CheatCallback callback, bool subscribe) {
    auto service = CheatService.lock();
    if (!service) return;
    auto it = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                           [&](const auto& s) { return s.first == callback; });
    if (subscribe) {
        if (it != _subscriptions.end()) return;
        // The service's event removes handlers by id, not by callback, so the id is stored with
        // the callback for the later unsubscribe.
        int id = service->OnShowOnStartChanged().Add([callback] { callback(); });
        _subscriptions.emplace_back(callback, id);
    } else if (it != _subscriptions.end()) {
        service->OnShowOnStartChanged().Remove(it->second);
        _subscriptions.erase(it);
    }
}

void OverlayCheatsBase::ToggleUI() {
    // A missing preference reads as 0, so the first toggle stores 1 and shows the overlay. The
    // write must precede Apply, which reads the preference again.
    engine::PlayerPrefs::SetInt(PreferenceKey(), IsUIVisible() ? 0 : 1);
    Apply();
    _listeners.Invoke();
}

bool OverlayCheatsBase::IsUIVisible() {
    return engine::PlayerPrefs::GetInt(PreferenceKey(), 0) != 0;
}

void OverlayCheatsBase::UIListener(CheatCallback callback, bool subscribe) {
    _listeners.Handle(callback, subscribe);
}

void OverlayCheatsBase::Apply() {
    if (engine::GameObject* overlay = Overlay()) overlay->SetActive(IsUIVisible());
}

// Restores the stored choice. Settings has to be injected by now: without it Overlay returns null
// and Apply changes nothing.
void FrameRateMonitorCheats::PostConstruct() {
    Apply();
}
void ConsoleCheats::PostConstruct() {
    Apply();
}

namespace {
const auto regSettings =
    RegisterCheatClass<CheatSettings>(CheatOrder::Framework, "CheatSettings", [](auto& c) {
        c.Class(CheatClass("Cheat Settings"), CheatSortingOrder{9999});
        const CheatGroup group("@cheat_settings_general", "General");
        // The dependency names must match the ids of the getter and listener registered below.
        c.Method(&CheatSettings::ToggleShowOnStart, group,
                 CheatMethod("@showonstart_toggle", "Show On Start", CheatMethodTypes::Toggle),
                 CheatDependencies{"@showonstart_get", "@showonstart_listen"});
        c.Method(&CheatSettings::GetShowOnStart, group,
                 CheatMethod("@showonstart_get", "", CheatMethodTypes::DataGetter), HideCheatView{});
        c.Method(&CheatSettings::ShowOnStartHandler, group, CheatParams{"callback", "subscribe"},
                 CheatMethod("@showonstart_listen", "", CheatMethodTypes::Listener));
    });

// Registers the members inherited from OverlayCheatsBase through the concrete class C, so both
// overlays get the same ids and differ in their titles.
template <class C>
void DescribeOverlay(CheatClassBuilder<C>& c, const char* displayName, const char* toggleName) {
    c.Class(CheatClass(displayName));
    const CheatGroup group("general", "General");
    c.Method(&C::ToggleUI, group, CheatMethod("ui_toggle", toggleName, CheatMethodTypes::Toggle),
             CheatDependencies{"ui_visible_get", "ui_visible_listen"});
    c.Method(&C::IsUIVisible, group, CheatMethod("ui_visible_get", "", CheatMethodTypes::DataGetter),
             HideCheatView{});
    c.Method(&C::UIListener, group, CheatParams{"callback", "subscribe"},
             CheatMethod("ui_visible_listen", "", CheatMethodTypes::Listener), HideCheatView{});
}

const auto regMonitor = RegisterCheatClass<FrameRateMonitorCheats>(
    CheatOrder::Framework, "FrameRateMonitorCheats",
    [](auto& c) { DescribeOverlay(c, "Frame Rate Monitor", "Show Frame Rate Monitor"); });
const auto regConsole = RegisterCheatClass<ConsoleCheats>(
    CheatOrder::Framework, "ConsoleCheats",
    [](auto& c) { DescribeOverlay(c, "In-Game Console", "Show In-Game Console"); });
}  // namespace

}  // namespace CheatsFramework

}  // namespace vorsk
