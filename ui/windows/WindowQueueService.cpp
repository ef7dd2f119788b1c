/*
 * Decides what an open request does when its layer already shows a window, and keeps the waiting
 * requests of each layer in order. CheckQueueType returns true when the caller may open the window
 * now; on false the request was queued or, for None, dropped. When a window has closed,
 * CheckWindowQueue dispatches the next request or, if the layer has none waiting, turns to the
 * global delayed list. Dispatching does not take a request off its queue: the window service
 * removes it once the window is shown.
 */
#include "ui/windows/WindowQueueService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/WindowClass.h"

namespace vorsk {

using OrvikCore::WindowsManager::ToString;

namespace {
// Gives an empty string for a null request or one without a class, so log lines need no checks of
// their own.
std::string ClassOf(const OpenWindowRequestPtr& request) {
    return request && request->Type ? window_class::ShortName(*request->Type) : std::string();
}
}  // namespace

// Creates the layer's list on first use. The reference points into a vector, so adding a list for
// another layer can invalidate it.
std::vector<OpenWindowRequestPtr>& WindowQueueService::List(WindowLayers layer) {
    for (auto& e : _windowsQueue)
        if (e.first == layer) return e.second;
    _windowsQueue.emplace_back(layer, std::vector<OpenWindowRequestPtr>());
    return _windowsQueue.back().second;
}

const std::vector<OpenWindowRequestPtr>* WindowQueueService::FindList(WindowLayers layer) const {
    for (const auto& e : _windowsQueue)
        if (e.first == layer) return &e.second;
    return nullptr;
}

size_t WindowQueueService::QueueLength(WindowLayers layer) const {
    const auto* list = FindList(layer);
    return list ? list->size() : 0;
}

void WindowQueueService::AddOptionsToQueue(const OpenWindowRequestPtr& request, WindowLayers layer,
                                           bool addToEnd) {
    if (!request) {
        engine::Log::Warning(std::string("Window request is null, layer: ") + ToString(layer) +
                             ". WindowQueueService");
        return;
    }
    auto& list = List(layer);
    // Pointers are compared, not contents, so two separate requests for the same window class can
    // both wait.
    if (std::find(list.begin(), list.end(), request) != list.end()) {
        engine::Log::Warning("Window " + ClassOf(request) + " in layer: " + ToString(layer) +
                             " is already registered in queue!. WindowQueueService");
        return;
    }
    if (addToEnd)
        list.push_back(request);
    else
        list.insert(list.begin(), request);
    engine::Log::Info("Registering window " + ClassOf(request) + " in layer: " + ToString(layer) +
                      " in queue. WindowQueueService");
}

void WindowQueueService::RemoveOptionsFromQueue(const OpenWindowRequestPtr& request, WindowLayers layer) {
    if (!request) {
        engine::Log::Warning(std::string("Window type is null, layer: ") + ToString(layer) +
                             ". WindowQueueService");
        return;
    }
    auto& list = List(layer);
    auto it = std::find(list.begin(), list.end(), request);
    if (it != list.end()) list.erase(it);
}

OpenWindowRequestPtr WindowQueueService::GetWindowFromQueue(WindowLayers layer) {
    const auto* list = FindList(layer);
    if (!list || list->empty()) return nullptr;
    return list->front();
}

std::optional<std::vector<OpenWindowRequestPtr>> WindowQueueService::GetWindowsFromQueue(WindowLayers layer) {
    const auto* list = FindList(layer);
    if (!list || list->empty()) return std::nullopt;
    // Returns a copy, so the caller can walk it while the queue itself changes.
    return *list;
}

bool WindowQueueService::IsWindowQueueUnique(WindowLayers layer, const OpenWindowRequestPtr& request) {
    auto queued = GetWindowsFromQueue(layer);
    if (!queued || queued->empty()) return true;
    return std::find(queued->begin(), queued->end(), request) == queued->end();
}

bool WindowQueueService::CheckQueueType(const OpenWindowRequestPtr& request, WindowLayers layer) {
    auto model = _windowsModel.lock();
    // Without a model the layer counts as free, and the request is let through.
    const bool free = !model || model->GetOpenWindowsCount(layer) == 0;
    if (free) return true;
    switch (request->QueueOptions) {
        case QueueOptions::Queued:
            AddOptionsToQueue(request, layer, true);
            return false;
        case QueueOptions::Force: {
            // Force discards everything that was waiting in this layer, not just the open window.
            List(layer).clear();
            // The open window is the instance this request would reuse: showing it while its own
            // hide runs would end with it hidden. It opens again once the close has completed.
            IBaseWindow* open = nullptr;
            if (request->Type && model->TryGetOpenWindows(layer, open) &&
                window_class::Of(*open) == *request->Type) {
                AddOptionsToQueue(request, layer, false);
                if (CloseWindowSignal) CloseWindowSignal->Dispatch(layer);
                return false;
            }
            // There is no clash over one instance here, so the close is dispatched and the caller
            // may show the request at once, without queueing it.
            if (CloseWindowSignal) CloseWindowSignal->Dispatch(layer);
            return true;
        }
        // Both requests go to the front, the interrupted window first, so the new one ends up
        // ahead. With A open, C waiting and B requested, the list goes from [C] to [A, C] to [B,
        // A, C], and A comes back after B.
        case QueueOptions::ForceQueued: {
            IBaseWindow* open = nullptr;
            if (model->TryGetOpenWindows(layer, open))
                AddOptionsToQueue(open->OpenOptions(), layer, false);
            else
                engine::Log::Warning(std::string("Window is empty, layer: ") + ToString(layer) +
                                     ". WindowQueueService");
            AddOptionsToQueue(request, layer, false);
            // Dispatched after the inserts, because closing reads the front of the queue before it
            // starts to hide the window.
            if (CloseWindowSignal) CloseWindowSignal->Dispatch(layer);
            return false;
        }
        case QueueOptions::None:
            return false;
    }
    return false;
}

void WindowQueueService::CheckWindowQueue(WindowLayers layer, const OpenWindowRequestPtr& request) {
    const auto* list = FindList(layer);
    if (!list || list->empty()) {
        // Nothing waits in this layer, so a request held in the global list gets its turn.
        if (WindowDelayService) WindowDelayService->CheckDelayedWindows();
        return;
    }
    if (request && OpenWindowSignal) OpenWindowSignal->Dispatch(request);
}

}  // namespace vorsk
