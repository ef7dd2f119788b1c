/*
 * Lets managers announce and withdraw themselves, and lets callers find the manager of a layer
 * without knowing its scene.
 */
#pragma once
// Window managers by layer.
#include "ui/windows/WindowTypes.h"

namespace vorsk {

class IWindowManagerService {
  public:
    virtual ~IWindowManagerService() = default;
    virtual void RegisterWindowManager(IWindowManager* manager) = 0;
    virtual void RemoveWindowManager(IWindowManager* manager) = 0;
    virtual bool TryGetWindowManager(WindowLayers layer, IWindowManager*& manager) = 0;
};

}  // namespace vorsk
