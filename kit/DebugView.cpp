/*
 * Asks the engine to destroy its own game object on awakening.
 */
#include "kit/DebugView.h"

#include "engine/core/Engine.h"

namespace vorsk {

void DebugView::OnViewAwake() {
    engine::Destroy(&gameObject());
}

}  // namespace vorsk
