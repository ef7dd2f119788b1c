#pragma once
// A static way in for code that wants to open or close a cheat panel without injection.
#include <memory>

namespace vorsk {

class ICheatPanelView {
  public:
    virtual ~ICheatPanelView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class Cheats {
  public:
    static std::shared_ptr<ICheatPanelView> CheatPanel;
    static void OpenPanel();
    static void ClosePanel();
};

}  // namespace vorsk
