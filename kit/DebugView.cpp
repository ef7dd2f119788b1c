#include "kit/DebugView.h"

#include "engine/core/Engine.h"

void DebugView::OnViewAwake() {
    engine::Destroy(&gameObject());
}
