#pragma once
// The cheat package's settings record, set on the package installer in scene data.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace vorsk {

class ICheatSettings {
  public:
    virtual ~ICheatSettings() = default;
    virtual bool EnableCheats() const = 0;
    virtual engine::GameObject* MonitorObject() const = 0;
    virtual engine::GameObject* ConsoleObject() const = 0;
};

class CheatSettings : public ICheatSettings {
  public:
    bool _enableCheats = true;
    engine::Ref<engine::GameObject> _monitorObject;
    engine::Ref<engine::GameObject> _consoleObject;
    // Off unless a developer turns it on: builds the cheat screen after the boot sequence.
    bool _developerScreen = false;

    bool EnableCheats() const override { return _enableCheats; }
    engine::GameObject* MonitorObject() const override { return _monitorObject.get(); }
    engine::GameObject* ConsoleObject() const override { return _consoleObject.get(); }
};

}  // namespace vorsk
