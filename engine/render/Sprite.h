#pragma once
// A picture cut from a texture: shared by UI images and sprite renderers.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;        // resource path
    Rect rect{0, 0, 0, 0};      // in texture pixels from the bottom; empty = the whole texture
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    float pixelsPerUnit = 100;
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in texture pixels (for sliced images)

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // The size in world units of a sprite renderer drawing it.
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The rect as a part of a texture of this size (0..1, from the bottom left); the whole texture
    // when the rect or the size is empty.
    Rect uvRect(Vector2 textureSize) const {
        if (rect.width <= 0 || rect.height <= 0 || textureSize.x <= 0 || textureSize.y <= 0)
            return {0, 0, 1, 1};
        auto unit = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
        float x0 = unit(rect.x / textureSize.x), y0 = unit(rect.y / textureSize.y);
        float x1 = unit((rect.x + rect.width) / textureSize.x),
              y1 = unit((rect.y + rect.height) / textureSize.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The pivot in pixels from the rect's corner.
    Vector2 pivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
};

}  // namespace engine
