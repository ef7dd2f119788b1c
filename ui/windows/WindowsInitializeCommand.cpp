/*
 * Runs the boot steps of the window services in a fixed order and skips a step whose injection is
 * absent, going on with the rest.
 */
#include "ui/windows/WindowsInitializeCommand.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vorsk {

void WindowsInitializeCommand::Execute() {
    Retain();
    engine::Log::Info("[AppContext] Windows Manager Command Begin");
    if (WindowCacheModel) WindowCacheModel->Initialize();
    if (WindowService) WindowService->Initialize();
    if (WindowCacheService) WindowCacheService->UpdateWindowCache();
    // Dispatched last, so listeners run only after the three calls above have returned.
    if (WindowServiceInitializedSignal) WindowServiceInitializedSignal->Dispatch();
    engine::Log::Info("[AppContext] Windows Manager Command End");
    Release();
}

namespace {
// The constant exists for its initialiser, which registers the type name during static
// initialisation.
const bool regName = [] {
    engine::RegisterTypeName(typeid(WindowsInitializeCommand), "WindowsInitializeCommand",
                             "OrvikCore.WindowsManager.WindowsInitializeCommand");
    return true;
}();
}  // namespace

}  // namespace vorsk
