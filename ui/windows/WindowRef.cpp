/*
 * Pairs a window pointer with its component's liveness record, so that get yields null once the
 * component has died.
 */
#include "engine/core/Component.h"
#include "ui/windows/IBaseWindow.h"

namespace vorsk {

WindowRef::WindowRef(IBaseWindow* window) : _window(window) {
    if (auto* c = dynamic_cast<engine::Component*>(window)) _life = c->liveness();
}

IBaseWindow* WindowRef::get() const {
    if (_life && !_life->alive) return nullptr;
    return _window;
}

}  // namespace vorsk
