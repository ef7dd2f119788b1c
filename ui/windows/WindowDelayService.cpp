/*
 * Holds open requests first in, first out and releases one per check: the front request is taken
 * off and sent through the open signal.
 */
#include "ui/windows/WindowDelayService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vorsk {

void WindowDelayService::CheckDelayedWindows() {
    if (_delayedWindows.empty()) return;
    OpenWindowRequestPtr next = _delayedWindows.front();
    // The request leaves the list before the dispatch, since opening a window can add requests or
    // check this list again; next is a copy and survives the erase.
    _delayedWindows.erase(_delayedWindows.begin());
    if (OpenWindowSignal) OpenWindowSignal->Dispatch(next);
}

void WindowDelayService::AddDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) {
    if (requests.empty()) {
        engine::Log::Warning("Open window requests is zero. WindowDelayService");
        return;
    }
    _delayedWindows.insert(_delayedWindows.end(), requests.begin(), requests.end());
}

void WindowDelayService::RemoveDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) {
    if (requests.empty()) {
        engine::Log::Warning("Open window requests is zero. WindowDelayService");
        return;
    }
    for (const auto& r : requests) {
        auto it = std::find(_delayedWindows.begin(), _delayedWindows.end(), r);
        if (it != _delayedWindows.end()) _delayedWindows.erase(it);
    }
}

}  // namespace vorsk
