/*
 * Keeps one slot for each layer that has been registered, holding its open window or an empty
 * reference. Opening fills the slot and closing empties it without removing it, so the register
 * keys also list layers that have nothing open, while counts and class checks pass over empty
 * slots. Both register calls reach their slot through Entry, and the queries only read.
 */
#include "ui/windows/WindowsModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/windows/WindowClass.h"
#include "ui/windows/WindowQueueService.h"

namespace vorsk {

using OrvikCore::WindowsManager::ToString;

// Cannot move into the constructor: weak_from_this gives an empty pointer until a shared_ptr owns
// the model. Nothing is handed over when the bound queue is of another class than
// WindowQueueService.
void WindowsModel::PostConstruct() {
    if (auto* queue = dynamic_cast<vorsk::WindowQueueService*>(WindowQueueService.get()))
        queue->SetWindowsModel(weak_from_this());
}

// Adds an empty slot for a layer not seen before. The returned reference lasts only until the next
// slot is added, because growing the vector can move its elements, so do not hold it across
// another Entry call.
WindowRef& WindowsModel::Entry(WindowLayers layer) {
    for (auto& e : _openWindowsRegister)
        if (e.first == layer) return e.second;
    _openWindowsRegister.emplace_back(layer, WindowRef());
    return _openWindowsRegister.back().second;
}

std::vector<WindowLayers> WindowsModel::GetWindowRegisterKeys() {
    std::vector<WindowLayers> keys;
    for (const auto& e : _openWindowsRegister) keys.push_back(e.first);
    return keys;
}

bool WindowsModel::IsWindowOpened(std::type_index windowClass) {
    return std::any_of(_openWindowsRegister.begin(), _openWindowsRegister.end(), [&](const auto& e) {
        IBaseWindow* w = e.second.get();
        return w && window_class::Of(*w) == windowClass;
    });
}

std::map<std::type_index, bool> WindowsModel::IsWindowOpened(
    const std::vector<std::type_index>& windowClasses) {
    std::map<std::type_index, bool> out;
    for (const auto& c : windowClasses) out[c] = IsWindowOpened(c);
    return out;
}

IBaseWindow* WindowsModel::GetOpenWindows(WindowLayers layer) {
    // All is a request for several layers and not a slot, so the single lookup has no answer for
    // it; the vector overload handles it.
    if (layer == WindowLayers::All) return nullptr;
    for (const auto& e : _openWindowsRegister)
        if (e.first == layer) return e.second.get();
    return nullptr;
}

bool WindowsModel::TryGetOpenWindows(WindowLayers layer, IBaseWindow*& window) {
    window = GetOpenWindows(layer);
    return window != nullptr;
}

std::map<WindowLayers, IBaseWindow*> WindowsModel::GetOpenWindows(const std::vector<WindowLayers>& layers) {
    std::map<WindowLayers, IBaseWindow*> out;
    // All anywhere in the list overrides the other layers and returns just those with an open
    // window. Without it, each requested layer gets a key, with null where nothing is open.
    if (std::find(layers.begin(), layers.end(), WindowLayers::All) != layers.end()) {
        for (const auto& e : _openWindowsRegister)
            if (IBaseWindow* w = e.second.get()) out[e.first] = w;
        return out;
    }
    for (WindowLayers l : layers) out[l] = GetOpenWindows(l);
    return out;
}

int WindowsModel::GetOpenWindowsCount(WindowLayers layer) {
    if (layer == WindowLayers::All) {
        return static_cast<int>(std::count_if(_openWindowsRegister.begin(), _openWindowsRegister.end(),
                                              [](const auto& e) { return e.second.get() != nullptr; }));
    }
    return GetOpenWindows(layer) ? 1 : 0;
}

std::map<WindowLayers, int> WindowsModel::GetOpenWindowsCount(const std::vector<WindowLayers>& layers) {
    std::map<WindowLayers, int> out;
    for (WindowLayers l : layers) out[l] = GetOpenWindowsCount(l);
    return out;
}

bool WindowsModel::IsWindowUnique(WindowLayers layer, const OpenWindowRequestPtr& request) {
    IBaseWindow* open = GetOpenWindows(layer);
    // A free layer makes any request unique, and the queue is not consulted.
    if (!open) return true;
    // Compares shared_ptr identity: the request that opened the current window is a duplicate,
    // while a second one with equal fields goes on to the queue check. So does a request without a
    // Type.
    if (request && request->Type && IsWindowOpened(*request->Type) && open->OpenOptions() == request)
        return false;
    return WindowQueueService ? WindowQueueService->IsWindowQueueUnique(layer, request) : true;
}

void WindowsModel::RegisterWindowOpen(IBaseWindow* window, WindowLayers layer) {
    if (!window) {
        engine::Log::Warning(std::string("Window is null. Layer: ") + ToString(layer) + ". WindowsModel");
        return;
    }
    WindowRef& entry = Entry(layer);
    const std::string name = window_class::ShortName(window_class::Of(*window));
    if (entry.get() == window) {
        engine::Log::Warning("Window " + name + " in layer: " + ToString(layer) +
                             " is already registered as open!. WindowsModel");
        return;
    }
    // Replaces another window in the slot without closing it. The count logged below is taken
    // afterwards, so it includes the new window.
    entry = WindowRef(window);
    engine::Log::Info("Registering window " + name + " (layer: " + ToString(layer) + ") as open." +
                      " Total windows open: " + std::to_string(GetOpenWindowsCount(WindowLayers::All)) +
                      ". WindowsModel");
}

void WindowsModel::RegisterWindowClosed(IBaseWindow* window, WindowLayers layer) {
    if (!window) {
        engine::Log::Warning(std::string("Window is null. Layer: ") + ToString(layer) + ". WindowsModel");
        return;
    }
    WindowRef& entry = Entry(layer);
    // Clears the slot only for the window it holds. If B was registered over A, a late close of A
    // leaves B in place and just logs the warning below.
    if (entry.get() == window) {
        entry = WindowRef();
        engine::Log::Info(std::string("Layer: ") + ToString(layer) + " is closed. " + "Total windows open: " +
                          std::to_string(GetOpenWindowsCount(WindowLayers::All)) + " WindowsModel");
        return;
    }
    engine::Log::Warning("Window " + window_class::ShortName(window_class::Of(*window)) +
                         " in layer: " + ToString(layer) + " is already registered as closed!. WindowsModel");
}

}  // namespace vorsk
