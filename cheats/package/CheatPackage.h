#pragma once
// The cheat package on the application root: its settings, its two commands, the marker of the
// screen's place and the views that show a debug overlay by a stored preference.
#include <string>

#include "cheats/core/CheatSettings.h"
#include "cheats/core/ICheatService.h"
#include "cheats/core/IMainCheatView.h"
#include "engine/ui/RectTransform.h"
#include "ioc/Command.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "kit/Installer.h"

namespace vorsk {

class CheatPackageInstaller : public Installer {
  public:
    // Serialised: may be set in scene data.
    CheatSettings _cheatSettings;
    CheatPackageInstaller() = default;  // no boot commands

  protected:
    void MapInjections() override;
    void MapMediators() override {}
    void MapCommands() override {}
};

// The start-up command of the cheat screen; in the shipped game it does nothing.
class InitializeCheatsCommand : public ioc::Command {
  public:
    ioc::Inject<ICheatSettings> CheatSettings{"CheatSettings"};
    void Execute() override {}
    // Where the screen would be placed.
    engine::RectTransform* GetCheatRoot();
};

class ReleaseContextCheatsCommand : public ioc::Command {
  public:
    ioc::Inject<ICheatService> Service{"Service"};
    ioc::Inject<IMainCheatView> CheatView{"CheatView"};
    void Execute() override;
};

// Marks the element the cheat screen goes under; the shipped scenes do not keep one.
class CheatsRoot : public engine::Component {
  public:
    // Off in the shipped game: the marker removes its object as soon as it is made.
    static bool keepMarkers;
    void Awake() override;
};

// Shows or hides its object by the integer preference under its key (hidden, and 0 stored, when
// the preference is missing).
class BaseUtilityView : public ioc::View {
  public:
    virtual std::string PreferenceKey() const = 0;

  protected:
    void OnViewStart() override;
};

class MonitorUtilityView : public BaseUtilityView {
  public:
    std::string PreferenceKey() const override;
};

class ConsoleUtilityView : public BaseUtilityView {
  public:
    std::string PreferenceKey() const override;
};

}  // namespace vorsk
