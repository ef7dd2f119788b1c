/*
 * Keeps one process-wide listener and hands it each reported drop; while the listener is empty, a
 * report does nothing.
 */
#include "engine/input/DropReport.h"

namespace engine {

namespace {
DropListener& Listener() {
    static DropListener listener;
    return listener;
}
}  // namespace

void SetDropListener(DropListener listener) {
    Listener() = std::move(listener);
}

void ReportDrop(const DropResult& result) {
    if (auto& l = Listener()) l(result);
}

}  // namespace engine
