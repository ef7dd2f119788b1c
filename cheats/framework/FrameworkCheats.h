#pragma once
// The cheat system's own cheat classes: the screen's settings and the two debug overlays.
#include <string>
#include <vector>

#include "cheats/core/CheatSettings.h"
#include "cheats/core/CheatValue.h"
#include "cheats/core/ICheatService.h"
#include "engine/core/Event.h"
#include "ioc/Inject.h"

namespace vorsk {

namespace CheatsFramework {

// Refresh callbacks subscribed by listener cheats, removable by the same callback.
class CheatCallbackList {
  public:
    void Handle(const CheatCallback& callback, bool subscribe);
    void Invoke() const;
    size_t size() const { return _callbacks.size(); }

  private:
    std::vector<CheatCallback> _callbacks;
};

class CheatSettings {
  public:
    // The service owns this cheat class, so the field must not own the service.
    ioc::WeakInject<ICheatService> CheatService{"CheatService"};
    void ToggleShowOnStart();
    bool GetShowOnStart();
    void ShowOnStartHandler(CheatCallback callback, bool subscribe);

  private:
    std::vector<std::pair<CheatCallback, int>> _subscriptions;
};

// Shows or hides an overlay object and keeps the choice in a preference.
class OverlayCheatsBase {
  public:
    void ToggleUI();
    bool IsUIVisible();
    void UIListener(CheatCallback callback, bool subscribe);

  protected:
    virtual std::string PreferenceKey() const = 0;
    virtual engine::GameObject* Overlay() const = 0;
    void Apply();

  private:
    CheatCallbackList _listeners;
};

class FrameRateMonitorCheats : public OverlayCheatsBase {
  public:
    static constexpr const char* kPreferenceKey = "@cheats_monitor_visible";
    ioc::Inject<ICheatSettings> Settings{"Settings"};
    void PostConstruct();

  protected:
    std::string PreferenceKey() const override { return kPreferenceKey; }
    engine::GameObject* Overlay() const override { return Settings ? Settings->MonitorObject() : nullptr; }
};

class ConsoleCheats : public OverlayCheatsBase {
  public:
    static constexpr const char* kPreferenceKey = "@cheats_console_visible";
    ioc::Inject<ICheatSettings> Settings{"Settings"};
    void PostConstruct();

  protected:
    std::string PreferenceKey() const override { return kPreferenceKey; }
    engine::GameObject* Overlay() const override { return Settings ? Settings->ConsoleObject() : nullptr; }
};

}  // namespace CheatsFramework

}  // namespace vorsk
