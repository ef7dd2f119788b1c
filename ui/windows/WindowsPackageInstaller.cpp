/*
 * Connects the window package to the application. The constructor names the boot command,
 * MapInjections hands the installer's own binder to the static Bind, and a static initialiser at
 * the end registers the installer with the engine under its full name.
 */
#include "ui/windows/WindowsPackageInstaller.h"

#include "engine/assets/Registry.h"
#include "ui/windows/WindowCacheModel.h"
#include "ui/windows/WindowCacheService.h"
#include "ui/windows/WindowDelayService.h"
#include "ui/windows/WindowManagerService.h"
#include "ui/windows/WindowQueueService.h"
#include "ui/windows/WindowService.h"
#include "ui/windows/WindowSignals.h"
#include "ui/windows/WindowsInitializeCommand.h"
#include "ui/windows/WindowsModel.h"
#include "ui/windows/WindowsTutorialModel.h"

namespace vorsk {

WindowsPackageInstaller::WindowsPackageInstaller() {
    bootSequenceCommands = std::vector<CommandType>{CommandType::Of<WindowsInitializeCommand>()};
}

void WindowsPackageInstaller::Bind(ioc::InjectionBinder& binder) {
    // Signals are bound as their own classes, without an interface. They must be singletons,
    // because a dispatch reaches only the listeners added to that same instance.
    binder.Bind<OpenWindowSignal>().ToSingleton().CrossContext();
    binder.Bind<OpenMultipleWindowsSignal>().ToSingleton().CrossContext();
    binder.Bind<CloseWindowSignal>().ToSingleton().CrossContext();
    binder.Bind<CloseMultipleWindowsSignal>().ToSingleton().CrossContext();
    binder.Bind<HandleOpenWindowBeforeInitSignal>().ToSingleton().CrossContext();
    binder.Bind<HandleOpenWindowSignal>().ToSingleton().CrossContext();
    binder.Bind<HandleCloseWindowSignal>().ToSingleton().CrossContext();
    binder.Bind<WindowServiceInitializedSignal>().ToSingleton().CrossContext();

    // Rebind is used for the interfaces that may already have a fallback binding, which it
    // replaces; the remaining four use plain Bind.
    binder.Rebind<IWindowService>().To<WindowService>().ToSingleton().CrossContext();
    binder.Rebind<IWindowManagerService>().To<WindowManagerService>().ToSingleton().CrossContext();
    binder.Rebind<IWindowsModel>().To<WindowsModel>().ToSingleton().CrossContext();
    binder.Rebind<IWindowsTutorialModel>().To<WindowsTutorialModel>().ToSingleton().CrossContext();
    // WindowsModel::PostConstruct casts the queue to this exact implementation or a subclass.
    // Binding an unrelated class here would leave the queue without its link to the model.
    binder.Bind<IWindowQueueService>().To<WindowQueueService>().ToSingleton().CrossContext();
    binder.Bind<IWindowCacheService>().To<WindowCacheService>().ToSingleton().CrossContext();
    binder.Bind<IWindowDelayService>().To<WindowDelayService>().ToSingleton().CrossContext();
    binder.Bind<IWindowCacheModel>().To<WindowCacheModel>().ToSingleton().CrossContext();
}

void WindowsPackageInstaller::MapInjections() {
    Bind(*InjectionBinder);
}

namespace {
const auto regInstaller = engine::RegisterComponent<WindowsPackageInstaller, Installer>(
    "OrvikCore.WindowsManager.WindowsPackageInstaller");
}  // namespace

}  // namespace vorsk
