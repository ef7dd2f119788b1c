#pragma once
// A picture cut from a texture: shared by UI images and sprite renderers.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;        // resource path
    Rect rect{0, 0, 0, 0};      // in texture pixels
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    float pixelsPerUnit = 100;

    // The size in world units of a sprite renderer drawing it.
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The pivot in pixels from the rect's corner.
    Vector2 pivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
};

}  // namespace engine
