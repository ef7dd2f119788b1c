#pragma once
// The request every game popup is opened with: the new popup replaces the open one at once,
// over the backdrop, without a blacklist.
#include <memory>

#include "ui/windows/WindowTypes.h"

namespace vorsk {

template <class TWindow>
OpenWindowRequestPtr MakePopupRequest(std::shared_ptr<WindowOptions> options) {
    auto request = OpenWindowRequest::For<TWindow>();
    request->WindowOptions = std::move(options);
    request->AnimationOptions = AnimationOptions::Instant;
    request->QueueOptions = QueueOptions::Force;
    request->IsBlacklistEnabled = false;
    request->IsShadingEnabled = true;
    return request;
}

}  // namespace vorsk
