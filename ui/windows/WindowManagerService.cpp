/*
 * Keeps at most one window manager per layer and ties the window cache to it: registering a
 * manager prepares its layer's cached windows, and removing it clears that layer's cache entries.
 * The stored pointers are not owned, so a manager has to be removed before it is destroyed.
 */
#include "ui/windows/WindowManagerService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/windows/IWindowManager.h"

namespace vorsk {

void WindowManagerService::RegisterWindowManager(IWindowManager* manager) {
    if (!manager) return;
    const WindowLayers layer = manager->WindowLayer();
    auto it = std::find_if(_windowManagers.begin(), _windowManagers.end(),
                           [layer](const auto& e) { return e.first == layer; });
    if (it != _windowManagers.end()) {
        engine::Log::Warning(std::string("Window manager is exist with layer: ") +
                             OrvikCore::WindowsManager::ToString(layer) + ". WindowManagerService");
        return;
    }
    // Stored before the cache is set up, so the manager can already be looked up by layer while
    // its windows are being copied.
    _windowManagers.emplace_back(layer, manager);
    if (WindowCacheService) WindowCacheService->InitializeCachedWindows(manager);
}

void WindowManagerService::RemoveWindowManager(IWindowManager* manager) {
    if (!manager) return;
    const WindowLayers layer = manager->WindowLayer();
    auto it = std::find_if(_windowManagers.begin(), _windowManagers.end(),
                           [layer](const auto& e) { return e.first == layer; });
    if (it == _windowManagers.end()) {
        engine::Log::Warning(std::string("Window manager is empty in current layer: ") +
                             OrvikCore::WindowsManager::ToString(layer) + ". WindowManagerService");
        return;
    }
    _windowManagers.erase(it);
    // Cached copies were made under this manager's container, so the references to them are
    // dropped together with it.
    if (WindowCacheService) WindowCacheService->ClearWindowsCache(layer);
}

bool WindowManagerService::TryGetWindowManager(WindowLayers layer, IWindowManager*& manager) {
    auto it = std::find_if(_windowManagers.begin(), _windowManagers.end(),
                           [layer](const auto& e) { return e.first == layer; });
    if (it == _windowManagers.end()) {
        // Reached whenever this layer has no manager, even if other layers do; the output is set
        // to null so that the caller is not left with an old pointer.
        engine::Log::Warning("Window managers collection is empty. WindowManagerService");
        manager = nullptr;
        return false;
    }
    manager = it->second;
    return true;
}

std::vector<WindowLayers> WindowManagerService::Layers() const {
    std::vector<WindowLayers> out;
    for (const auto& e : _windowManagers) out.push_back(e.first);
    return out;
}

}  // namespace vorsk
