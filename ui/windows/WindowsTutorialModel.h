/*
 * Holds two independent pieces of state, a switch and a list of unlocked classes; changing one
 * leaves the other as it was.
 */
#pragma once
// Window blocking during a tutorial: while blocked, only unlocked classes may open.
#include "ui/windows/IWindowsTutorialModel.h"

namespace vorsk {

class WindowsTutorialModel : public IWindowsTutorialModel {
  public:
    void WindowsBlocked(bool isBlocked) override { _isWindowsBlocked = isBlocked; }
    bool IsWindowsBlocked() const override { return _isWindowsBlocked; }
    bool IsBlocked(std::type_index windowClass) override;
    void UnlockWindows(const std::vector<std::type_index>& windowClasses) override;
    void BlockWindows(const std::vector<std::type_index>& windowClasses) override;
    void BlockAll() override { _unlockedWindows.clear(); }

  private:
    // Starts empty, so nothing is unlocked at first. UnlockWindows skips classes already present,
    // which keeps entries unique.
    std::vector<std::type_index> _unlockedWindows;
    bool _isWindowsBlocked = false;
};

}  // namespace vorsk
