#pragma once
// Where a dragged thing was let go and whether anything took it. The game reports each drop it
// decides; a scripted drag listens, so one that ends on nothing is told with its script line.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct DropResult {
    int pointerId = 0;
    Vector2 position{0, 0};  // screen pixels from the bottom-left
    bool taken = false;
    std::string what;  // what was dropped and, when refused, why
};

using DropListener = std::function<void(const DropResult&)>;

// Replaces the listener (an empty function removes it).
void SetDropListener(DropListener listener);
void ReportDrop(const DropResult& result);

}  // namespace engine
