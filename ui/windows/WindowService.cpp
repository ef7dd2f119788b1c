/*
 * Opens and closes windows in answer to signals. OpenWindow tests a request against the tutorial
 * block, the blacklist, the cache and the layer's queue; InitializeWindow then copies a template
 * if needed and shows the window, and CloseSceneWindow hides it and passes the turn to the next
 * request. The flag _isWindowOpening admits one opening at a time, and each way out of an opening
 * has to lower it. Initialize must run first, since it connects the signals.
 */
#include "ui/windows/WindowService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/IWindowManager.h"
#include "ui/windows/WindowCacheService.h"
#include "ui/windows/WindowClass.h"
#include "ui/windows/WindowManagerService.h"
#include "ui/windows/WindowQueueService.h"

namespace vorsk {

using OrvikCore::WindowsManager::ToString;

WindowService::~WindowService() {
    // The listeners were added with this object's address, so they have to come off before it is
    // gone.
    if (OpenWindowSignal) OpenWindowSignal->RemoveListener(this, &WindowService::OpenWindow);
    if (OpenMultipleWindowsSignal)
        OpenMultipleWindowsSignal->RemoveListener(this, &WindowService::OpenMultipleWindows);
    if (CloseWindowSignal) CloseWindowSignal->RemoveListener(this, &WindowService::CloseWindow);
    if (CloseMultipleWindowsSignal)
        CloseMultipleWindowsSignal->RemoveListener(this, &WindowService::CloseMultipleWindows);
}

void WindowService::Initialize() {
    if (OpenWindowSignal) OpenWindowSignal->AddListener(this, &WindowService::OpenWindow);
    if (OpenMultipleWindowsSignal)
        OpenMultipleWindowsSignal->AddListener(this, &WindowService::OpenMultipleWindows);
    if (CloseWindowSignal) CloseWindowSignal->AddListener(this, &WindowService::CloseWindow);
    if (CloseMultipleWindowsSignal)
        CloseMultipleWindowsSignal->AddListener(this, &WindowService::CloseMultipleWindows);
    engine::Log::Info("WindowService initialized");
    // The model starts after the listeners are in place, so a signal raised during its start is
    // already heard.
    if (WindowsModel) WindowsModel->Initialize();
    _snapshot = engine::SnapshotKey("windows", [this] { return SnapshotState(); });
}

void WindowService::OpenWindow(OpenWindowRequestPtr request) {
    // The flag stays up until the show callback runs or an early exit lowers it; a request
    // arriving in between is parked in the global list.
    if (_isWindowOpening) {
        WindowDelayService->AddDelayedWindows({request});
        return;
    }
    _isWindowOpening = true;
    if (!request || !request->Type) {
        engine::Log::Warning("Window options is empty. WindowService");
        _isWindowOpening = false;
        return;
    }
    if (WindowsTutorialModel->IsWindowsBlocked() && WindowsTutorialModel->IsBlocked(*request->Type)) {
        _isWindowOpening = false;
        engine::Log::Warning("Tutorial is enabled and window is currently blocked, window " +
                             window_class::FullName(*request->Type) + ". WindowService");
        return;
    }
    // Raised by a shown window whose request has IsBlacklistEnabled. Until that window closes,
    // requests of every class are dropped here, not queued.
    if (_isBlackListEnabled) {
        engine::Log::Warning("Blacklist is enabled. WindowService");
        _isWindowOpening = false;
        return;
    }
    IBaseWindow* window = nullptr;
    if (!WindowCacheService->TryGetWindow(*request->Type, window)) {
        _isWindowOpening = false;
        return;
    }
    const WindowLayers layer = window->WindowLayer();
    if (WindowsModel->IsWindowUnique(layer, request)) {
        if (WindowQueueService->CheckQueueType(request, layer)) {
            // The flag stays raised on this path; InitializeWindow or its show callback lowers it.
            InitializeWindow(window, request);
        } else {
            // Lowered before the check, which can dispatch a delayed request straight back into
            // OpenWindow; with the flag still up, that request would only be parked again.
            _isWindowOpening = false;
            WindowDelayService->CheckDelayedWindows();
        }
        return;
    }
    engine::Log::Warning("Window is opened. WindowService");
    _isWindowOpening = false;
}

void WindowService::InitializeWindow(IBaseWindow* window, const OpenWindowRequestPtr& request) {
    IWindowManager* manager = nullptr;
    if (!WindowManagerService->TryGetWindowManager(window->WindowLayer(), manager)) {
        _isWindowOpening = false;
        return;
    }
    // A window outside the cache is a template. It is copied rather than shown, and the copy is
    // cached so that the next request for the class can reuse it.
    if (!WindowCacheService->IsCacheContains(window)) {
        IBaseWindow* copy = WindowCacheService::CreateCopy(*window, manager->Container());
        if (!copy) {
            _isWindowOpening = false;
            return;
        }
        WindowCacheService->AddWindowToCache(copy);
        window = copy;
    }
    // Both kinds of options are in place before the signal and EnableWindow, so code run by either
    // can already read them.
    if (auto* optionWindow = dynamic_cast<IOptionWindow*>(window))
        optionWindow->SetOptions(request->WindowOptions);
    window->SetOpenOptions(request);
    HandleOpenWindowBeforeInitSignal->Dispatch(window);
    window->EnableWindow();
    // The window may be destroyed before the show completes, so the callback keeps a checked
    // reference instead of the raw pointer.
    WindowRef ref(window);
    manager->ShowWindow(
        window,
        [this, ref, request] {
            IBaseWindow* w = ref.get();
            if (!w) {
                // The flag has to come down even when the window has died, or later requests would
                // all be parked.
                _isWindowOpening = false;
                return;
            }
            const WindowLayers layer = w->WindowLayer();
            WindowsModel->RegisterWindowOpen(w, layer);
            // A request that came from the layer's queue is still in it up to this point; for one
            // that was never queued there is nothing to erase.
            WindowQueueService->RemoveOptionsFromQueue(request, layer);
            // Lets the window start its own closing through its event. CloseSceneWindow takes the
            // listener off again, so a reused copy does not collect a second one.
            if (w->StartHideEvent()) w->StartHideEvent()->AddListener(this, &WindowService::CloseWindow);
            HandleOpenWindowSignal->Dispatch(w);
            if (w->OpenOptions() && w->OpenOptions()->IsBlacklistEnabled) _isBlackListEnabled = true;
            _isWindowOpening = false;
            w->SetWindowInitialized(true);
            // Comes last, with the flag down and the window registered, because the next delayed
            // request can begin to open inside this call.
            WindowDelayService->CheckDelayedWindows();
        },
        request->IsShadingEnabled);
}

void WindowService::OpenMultipleWindows(std::vector<OpenWindowRequestPtr> requests) {
    // Requests join the end of the global list and one is released now. With an empty list and
    // nothing opening, [A, B, C] sends A at once, and B follows when A has been shown.
    WindowDelayService->AddDelayedWindows(requests);
    WindowDelayService->CheckDelayedWindows();
}

void WindowService::CloseWindow(WindowLayers layer) {
    switch (layer) {
        case WindowLayers::All:
            CloseAllWindows();
            return;
        case WindowLayers::None:
            engine::Log::Warning("Can't close None window layer. WindowService");
            return;
        default:
            CloseSceneWindow(layer);
    }
}

void WindowService::CloseAllWindows() {
    for (WindowLayers layer : WindowsModel->GetWindowRegisterKeys()) CloseWindow(layer);
}

void WindowService::CloseMultipleWindows(std::vector<WindowLayers> layers) {
    // All anywhere in the list overrides the other entries, so no layer is asked to close twice.
    if (std::find(layers.begin(), layers.end(), WindowLayers::All) != layers.end()) {
        CloseAllWindows();
        return;
    }
    for (WindowLayers layer : layers) CloseWindow(layer);
}

void WindowService::CloseSceneWindow(WindowLayers layer) {
    IBaseWindow* window = WindowsModel->GetOpenWindows(layer);
    if (!window) {
        engine::Log::Warning("Window is null. WindowService");
        return;
    }
    IWindowManager* manager = nullptr;
    if (!WindowManagerService->TryGetWindowManager(layer, manager)) return;
    // Read before hiding, because the manager takes the next window's animation options now; the
    // callback later passes on this same request.
    OpenWindowRequestPtr next = WindowQueueService->GetWindowFromQueue(layer);
    const AnimationOptions nextWindowAnimation = next ? next->AnimationOptions : AnimationOptions::None;
    WindowRef ref(window);
    manager->HideWindow(window, nextWindowAnimation, [this, ref, layer, next] {
        IBaseWindow* w = ref.get();
        if (!w) return;
        w->DisableWindow();
        if (w->StartHideEvent()) w->StartHideEvent()->RemoveListener(this, &WindowService::CloseWindow);
        // The layer must be unregistered before the queue check at the end, or the next request
        // would still find it busy.
        WindowsModel->RegisterWindowClosed(w, layer);
        HandleCloseWindowSignal->Dispatch(w);
        // The window that raised the blacklist lowers it, again ahead of the queue check, which
        // can open the next window at once.
        if (w->OpenOptions() && w->OpenOptions()->IsBlacklistEnabled) _isBlackListEnabled = false;
        WindowQueueService->CheckWindowQueue(layer, next);
    });
}

// Builds one entry per registered layer, keyed by layer name. With nothing open or waiting on
// Popup, its entry has a null window, a queue of 0 and a null rect.
nlohmann::json WindowService::SnapshotState() {
    nlohmann::json out = nlohmann::json::object();
    std::vector<WindowLayers> layers;
    // Layers belongs to the concrete class, not the interface, so with another implementation
    // injected the snapshot is an empty object.
    if (auto* managers = dynamic_cast<vorsk::WindowManagerService*>(WindowManagerService.get()))
        layers = managers->Layers();
    auto* queue = dynamic_cast<vorsk::WindowQueueService*>(WindowQueueService.get());
    for (WindowLayers layer : layers) {
        nlohmann::json entry;
        IBaseWindow* window = WindowsModel ? WindowsModel->GetOpenWindows(layer) : nullptr;
        entry["window"] =
            window ? nlohmann::json(window_class::ShortName(window_class::Of(*window))) : nullptr;
        entry["queue"] = queue ? queue->QueueLength(layer) : 0;
        if (window && window->WindowRect()) {
            engine::Rect r = window->WindowRect()->worldRect();
            entry["rect"] = {r.x, r.y, r.width, r.height};
        } else {
            entry["rect"] = nullptr;
        }
        out[ToString(layer)] = std::move(entry);
    }
    return out;
}

}  // namespace vorsk
