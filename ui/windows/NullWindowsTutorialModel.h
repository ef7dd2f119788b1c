/*
 * Behaves as if no tutorial held windows back: both queries answer false whatever was passed to
 * the block and unlock calls, which do no more than log a warning.
 */
#pragma once
// Never blocks anything; the flag is not changed by WindowsBlocked.
#include "kit/NullDebug.h"
#include "ui/windows/IWindowsTutorialModel.h"

namespace vorsk {

class NullWindowsTutorialModel : public IWindowsTutorialModel {
  public:
    void WindowsBlocked(bool) override { Warn(); }
    // Silent, whereas IsBlocked logs a warning on each call.
    bool IsWindowsBlocked() const override { return false; }
    bool IsBlocked(std::type_index) override {
        Warn();
        return false;
    }
    void UnlockWindows(const std::vector<std::type_index>&) override { Warn(); }
    void BlockWindows(const std::vector<std::type_index>&) override { Warn(); }
    void BlockAll() override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullWindowsTutorialModel>(); }
};

}  // namespace vorsk
