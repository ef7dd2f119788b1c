#pragma once
// The window signals. Requesters open and close windows only through the first four.
#include <vector>

#include "ioc/Signal.h"
#include "ui/windows/WindowTypes.h"

namespace vorsk {

class OpenWindowSignal : public ioc::Signal<OpenWindowRequestPtr> {};
class OpenMultipleWindowsSignal : public ioc::Signal<std::vector<OpenWindowRequestPtr>> {};
class CloseWindowSignal : public ioc::Signal<WindowLayers> {};
class CloseMultipleWindowsSignal : public ioc::Signal<std::vector<WindowLayers>> {};
// Before a window is enabled and shown.
class HandleOpenWindowBeforeInitSignal : public ioc::Signal<IBaseWindow*> {};
// When a window's show has completed.
class HandleOpenWindowSignal : public ioc::Signal<IBaseWindow*> {};
// When a window's hide has completed.
class HandleCloseWindowSignal : public ioc::Signal<IBaseWindow*> {};
// Once, at the end of the window package's boot command.
class WindowServiceInitializedSignal : public ioc::Signal<> {};

}  // namespace vorsk
