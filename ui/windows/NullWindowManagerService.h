/*
 * Stands in for a manager service: registrations are dropped with a warning and every lookup
 * fails.
 */
#pragma once
#include "kit/NullDebug.h"
#include "ui/windows/IWindowManagerService.h"

namespace vorsk {

class NullWindowManagerService : public IWindowManagerService {
  public:
    void RegisterWindowManager(IWindowManager*) override { Warn(); }
    void RemoveWindowManager(IWindowManager*) override { Warn(); }
    bool TryGetWindowManager(WindowLayers, IWindowManager*& manager) override {
        Warn();
        // Cleared so that an older pointer held by the caller cannot pass for a found manager.
        manager = nullptr;
        return false;
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullWindowManagerService>(); }
};

}  // namespace vorsk
