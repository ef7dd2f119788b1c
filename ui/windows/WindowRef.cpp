#include "engine/core/Component.h"
#include "ui/windows/IBaseWindow.h"

WindowRef::WindowRef(IBaseWindow* window) : window_(window) {
    if (auto* c = dynamic_cast<engine::Component*>(window)) life_ = c->liveness();
}

IBaseWindow* WindowRef::get() const {
    if (life_ && !life_->alive) return nullptr;
    return window_;
}
