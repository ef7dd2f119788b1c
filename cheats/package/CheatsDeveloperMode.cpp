/*
 * Builds an in-game cheat screen once the application has booted, and finds and runs single cheats
 * from a text id. Request installs an end-of-frame hook that waits for the boot and then calls
 * TryBuild, which rebinds the cheat service in the application context, creates the screen from
 * its prefab and hands it the registered cheats. Progress lives in one static State until Reset
 * clears it. Find and Invoke stay apart from that state: Invoke takes the service from the
 * context's binder, so it does not need a screen.
 */
#include "cheats/package/CheatsDeveloperMode.h"

#include <algorithm>

#include "cheats/core/CheatService.h"
#include "cheats/core/ExtendedCheatService.h"
#include "cheats/package/CheatPackage.h"
#include "cheats/views/CheatViews.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "ioc/Context.h"
#include "ioc/InjectionBinder.h"

namespace vorsk {

namespace {
// A hook of -1 means that no phase is installed; Request relies on this to add one hook per
// engine.
struct State {
    bool requested = false;
    bool built = false;
    engine::Engine* engine = nullptr;
    int hook = -1;
    int framesAfterBoot = 0;
    engine::Ref<CheatScreenView> screen;
};
State& S() {
    static State s;
    return s;
}

constexpr const char* kScreenPrefab = "Cheats/CheatScreen";
constexpr const char* kMonitorPrefab = "Cheats/FrameRateMonitor";
constexpr const char* kConsolePrefab = "Cheats/InGameConsole";

// The boot has finished once the application context has loaded the next scene.
bool BootFinished(engine::Engine& e) {
    ioc::Context* context = ioc::Context::firstContext();
    if (!context || !context->rootObject()) return false;
    engine::Scene* active = e.scenes().GetActiveScene();
    // A missing active scene and an index of 0 or below both count as still booting.
    return active && active->buildIndex() > 0;
}

engine::GameObject* Overlay(engine::Transform* parent, const char* path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    return prefab ? engine::Instantiate(*prefab, parent) : nullptr;
}
}  // namespace

// A repeated call for the same engine keeps the existing hook. Without a current engine only the
// wish is recorded, and a later call has to install the hook.
void CheatsDeveloperMode::Request() {
    State& s = S();
    engine::Engine* e = engine::Engine::Current();
    // Reset assigns into the same static object, so the reference s stays valid afterwards.
    if (s.engine != e) Reset();
    s.requested = true;
    s.engine = e;
    if (!e || s.hook >= 0) return;
    s.hook = e->AddPhase(engine::FramePhase::EndOfFrame, [] {
        State& st = S();
        if (st.built || !st.engine) return;
        if (!BootFinished(*st.engine)) {
            // Starting over here means two finished frames in a row are needed: the first raises
            // the count to 1 and returns, the second reaches 2 and builds. If TryBuild fails, the
            // following frame tries again.
            st.framesAfterBoot = 0;
            return;
        }
        // One more frame, so the boot sequence's last commands have run.
        if (++st.framesAfterBoot < 2) return;
        TryBuild();
    });
}

bool CheatsDeveloperMode::requested() {
    return S().requested;
}
bool CheatsDeveloperMode::built() {
    return S().built;
}
CheatScreenView* CheatsDeveloperMode::screen() {
    return S().screen.get();
}

void CheatsDeveloperMode::Reset() {
    State& s = S();
    // The stored engine is dereferenced only while it is still the current one; after a change of
    // engine the old pointer may no longer be valid.
    if (s.engine && s.hook >= 0 && engine::Engine::Current() == s.engine) s.engine->RemovePhase(s.hook);
    s = State{};
}

// Repeated calls are harmless because built short-circuits them. Only a context with a root object
// is required here; the scene check belongs to the hook.
bool CheatsDeveloperMode::TryBuild() {
    State& s = S();
    if (s.built) return true;
    ioc::Context* context = ioc::Context::firstContext();
    engine::GameObject* root = context ? context->rootObject() : nullptr;
    if (!context || !root) return false;
    ioc::InjectionBinder& binder = context->injectionBinder();

    // The overlays exist before the cheat classes that switch them are made.
    if (auto settings = binder.GetInstance<ICheatSettings>()) {
        if (auto* record = dynamic_cast<CheatSettings*>(settings.get())) {
            // An overlay that already exists is kept, so building again after Reset does not
            // create a second one.
            if (!record->_monitorObject)
                record->_monitorObject =
                    engine::Ref<engine::GameObject>(Overlay(&root->transform(), kMonitorPrefab));
            if (!record->_consoleObject)
                record->_consoleObject =
                    engine::Ref<engine::GameObject>(Overlay(&root->transform(), kConsolePrefab));
        }
    }

    binder.Rebind<ICheatService>().To<ExtendedCheatService>().ToSingleton().CrossContext();
    // The static cast holds only because the line above has just bound ICheatService to
    // ExtendedCheatService; change both together.
    auto service = std::static_pointer_cast<ExtendedCheatService>(binder.GetInstance<ICheatService>());
    service->SetInjectionBinder(binder);

    // The screen is clicked through the event system; the shipped scenes may not carry one.
    if (!engine::EventSystem::current()) {
        engine::GameObject* events = engine::GameObject::Create("CheatsEventSystem", &root->transform());
        events->AddComponent<engine::EventSystem>();
    }

    // A kept CheatsRoot marker places the screen; otherwise it is a surface of its own under the
    // application root (the root's first child surface is the loading screen, which fades out).
    engine::Transform* parent = &root->transform();
    if (auto* marker = engine::FindFirstObjectOfType<CheatsRoot>(true)) parent = &marker->transform();
    auto prefab = engine::Resources::Load<engine::Prefab>(kScreenPrefab);
    engine::GameObject* go = prefab ? engine::Instantiate(*prefab, parent) : nullptr;
    CheatScreenView* screen = go ? go->GetComponent<CheatScreenView>() : nullptr;
    if (screen)
        binder.Rebind<IMainCheatView>().ToValue(*screen).CrossContext();
    else
        engine::Log::Error("Cheat screen template " + std::string(kScreenPrefab) +
                           " not found; cheats run without a screen");

    // Registration runs even without a screen, so Find and Invoke still have cheats to work on.
    // Initialize must come before DisplayCheats, since the main page adds no buttons until it has
    // a view builder.
    CheatGroupsMap groups = service->RegisterCheats();
    if (screen) {
        auto builder = std::make_shared<CheatViewBuilder>();
        screen->Initialize(service->SelectQuickCheatGroups(), std::make_shared<DefaultCheatViewActivator>(),
                           builder, service->ShowOnStart());
        screen->DisplayCheats(groups);
    }
    s.screen = engine::Ref<CheatScreenView>(screen);
    // Set even when the screen prefab was missing, which stops the hook from trying again every
    // frame; screen() then returns null.
    s.built = true;
    return true;
}

CheatMethodReferencePtr CheatsDeveloperMode::Find(const ICheatService& service, const std::string& id,
                                                  std::string& problem) {
    // The link is cut off first, then the class: "Shop/Give#3" becomes link 3, class "Shop" and id
    // "Give".
    std::string className, cheatId = id;
    std::optional<int32_t> link;
    if (auto hash = cheatId.find('#'); hash != std::string::npos) {
        try {
            link = std::stoi(cheatId.substr(hash + 1));
        } catch (const std::exception&) {
            problem = "bad link id in " + id;
            return nullptr;
        }
        cheatId = cheatId.substr(0, hash);
    }
    if (auto slash = cheatId.find('/'); slash != std::string::npos) {
        className = cheatId.substr(0, slash);
        cheatId = cheatId.substr(slash + 1);
    }
    std::vector<CheatMethodReferencePtr> found;
    for (const auto& [cls, groups] : service.CheatGroupsRegister()) {
        if (!className.empty() && cls->Info && cls->Info->ClassName != className && cls->Name() != className)
            continue;
        for (const auto& g : groups)
            for (const auto& c : g->CheatReferences) {
                // Without a link only the cheats listed directly in a group are compared; their
                // dependencies are not searched.
                if (!link) {
                    if (c->Id() == cheatId) found.push_back(c);
                    continue;
                }
                // Per-value copies hang under their enumerator, and their own dependencies under them
                // (an unlinked one goes by the link id of the copy it belongs to).
                std::vector<std::pair<CheatMethodReferencePtr, int32_t>> stack;
                // Pushing in reverse makes the stack pop dependencies in their listed order.
                for (auto it = c->Dependencies.rbegin(); it != c->Dependencies.rend(); ++it)
                    stack.emplace_back(*it, -1);
                while (!stack.empty()) {
                    auto [d, inherited] = stack.back();
                    stack.pop_back();
                    if (!dynamic_cast<CheatMethodReferenceEnum*>(d.get())) continue;
                    // If a copy with link 2 has an unlinked dependency "Get", that dependency
                    // inherits 2 and is found as "Get#2".
                    const int32_t copyLink = d->Link ? d->Link->LinkId : inherited;
                    // One object reachable by two paths is recorded once, so it does not make the
                    // id look ambiguous.
                    if (d->Id() == cheatId && copyLink == *link &&
                        std::find(found.begin(), found.end(), d) == found.end())
                        found.push_back(d);
                    for (auto it = d->Dependencies.rbegin(); it != d->Dependencies.rend(); ++it)
                        stack.emplace_back(*it, copyLink);
                }
            }
    }
    if (found.empty()) {
        problem = "no registered cheat " + id;
        return nullptr;
    }
    if (found.size() > 1) {
        problem = "cheat id " + id + " is ambiguous; give it as CLASS/ID";
        return nullptr;
    }
    return found[0];
}

// The arguments are passed on as text values. Exceptions thrown by the cheat end here and become
// the error text.
bool CheatsDeveloperMode::Invoke(const std::string& id, const std::vector<std::string>& args,
                                 std::string& error) {
    ioc::Context* context = ioc::Context::firstContext();
    if (!context) {
        error = "no application context";
        return false;
    }
    auto service = context->injectionBinder().GetInstance<ICheatService>();
    if (!service) {
        error = "no cheat service";
        return false;
    }
    CheatMethodReferencePtr cheat = Find(*service, id, error);
    if (!cheat) return false;
    CheatArgs values;
    for (const std::string& a : args) values.emplace_back(a);
    try {
        cheat->Execute(values);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace vorsk
