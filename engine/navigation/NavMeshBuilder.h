#pragma once
// Builds Detour navigation data with Recast from the current engine's colliders.
#include "engine/navigation/NavMesh.h"

namespace engine::navigation {

struct BuiltNavMesh {
    unsigned char* data = nullptr;  // allocated by Detour; handed to dtNavMesh with DT_TILE_FREE_DATA
    int size = 0;
    int polygons = 0;
};

// False, with an error in the log, when nothing walkable is found or a Recast step fails.
bool BuildNavMeshData(Engine& engine, const NavMeshBuildSettings& settings, BuiltNavMesh& out);

}  // namespace engine::navigation
