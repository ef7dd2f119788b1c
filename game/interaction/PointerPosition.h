#pragma once
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace vorsk {

namespace interaction {
// The pointer: the first touch while a finger is down, else the mouse; (x, y, 0) in pixels.
inline engine::Vector3 PointerPosition() {
    if (engine::Input::touchCount() > 0) {
        engine::Vector2 p = engine::Input::GetTouch(0).position;
        return {p.x, p.y, 0};
    }
    return engine::Input::mousePosition();
}
}  // namespace interaction

}  // namespace vorsk
