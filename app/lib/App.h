#pragma once
// The `vorsk` program: command line, window or headless frame loop, input script, snapshot.
#include <string>
#include <vector>

#include "engine/core/Snapshot.h"

namespace engine {
class Engine;
}

namespace app {

// Virtual seconds a headless run lasts when nothing else says when to stop.
constexpr double kDemoSeconds = 10.0;

int Main(int argc, char** argv);

// The app's own snapshot keys: frame, time, realTime, scene, objects, and ui (what the screen-space
// surfaces show, engine/ui/UiSnapshot.h). They live as long as the returned handles.
std::vector<engine::SnapshotKey> AddAppSnapshotKeys(engine::Engine& engine);

// Writes the snapshot to a file, or to standard output for "-"; false (logged) on failure.
bool WriteSnapshot(const std::string& file);

}  // namespace app
