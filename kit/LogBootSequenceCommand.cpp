/*
 * Marks the boundary between two boot commands: one step closes the timing of the previous command
 * and announces the next. The cursor and last timestamp live in the manifest, so they carry over
 * between steps.
 */
#include "kit/LogBootSequenceCommand.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vorsk {

std::string LogBootSequenceCommand::Timing(float seconds) {
    // Cuts instead of rounding: 0.0129 seconds gives 12ms.
    auto ms = static_cast<long long>(std::trunc(seconds * 1000.0f));
    return " - " + std::to_string(ms) + "ms";
}

void LogBootSequenceCommand::Execute() {
    if (!Manifest) return;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    BootSequenceManifest& manifest = *Manifest;
    const int32_t k = manifest.Cursor();
    if (UpdateSignal) UpdateSignal->Dispatch(k);

    if (k < 1) {
        engine::Log::Info("[CONTEXT] PreExecuted time " + Timing(now));
    } else {
        CommandType previous;
        manifest.TryGetCommandType(k - 1, previous);
        // LastTime was taken at the start of the previous step, so this span also includes that
        // step's signal handlers.
        engine::Log::Info("[CONTEXT::Release] " + previous.FullName() + Timing(now - manifest.LastTime));
    }

    CommandType next;
    if (manifest.TryGetCommandType(k, next)) {
        engine::Log::Info("[CONTEXT::Execute] " + next.FullName());
    } else {
        if (InitializedSignal) InitializedSignal->Dispatch();
        engine::Log::Info("[CONTEXT] Launch time " + Timing(now));
    }

    // Advanced last, so handlers of both signals still see the old cursor.
    manifest.SetCursor(k + 1);
    manifest.LastTime = now;
}

}  // namespace vorsk
