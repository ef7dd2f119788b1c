#pragma once
// Builds Detour navigation data with Recast from the current engine's colliders, or loads it
// from a bake in the assets made at build time for the same input.
#include <cstdint>
#include <string>

#include "engine/navigation/NavMesh.h"

namespace engine::navigation {

struct BuiltNavMesh {
    unsigned char* data = nullptr;  // allocated by Detour; handed to dtNavMesh with DT_TILE_FREE_DATA
    int size = 0;
    int polygons = 0;
};

// The asset "NavMeshes/<key as 16 hex digits>" holds the bake of the input with that key: the
// ground triangles, the obstacle footprints and the settings the bake reads. Any change to them
// gives another key, so a stale bake is never found and the mesh is baked at run time instead.
enum class NavMeshSource { Baked, Loaded };

// False, with an error in the log, when nothing walkable is found or a Recast step fails.
// `source`, when given, says whether the data was baked now or loaded from the assets.
bool BuildNavMeshData(Engine& engine, const NavMeshBuildSettings& settings, BuiltNavMesh& out,
                      NavMeshSource* source = nullptr);
// Where the data of the last successful BuildNavMeshData came from.
NavMeshSource LastNavMeshSource();
// Always bakes, whatever the assets hold.
bool BakeNavMeshData(Engine& engine, const NavMeshBuildSettings& settings, BuiltNavMesh& out);

// The key of what a bake would read now.
uint64_t NavMeshInputKey(Engine& engine, const NavMeshBuildSettings& settings);
std::string BakedNavMeshPath(uint64_t key);  // resource path, without extension
constexpr const char* kBakedNavMeshExtension = ".navmesh";

// A folder where every run-time bake is also written as "<key>.navmesh" (the build's bake tool
// sets it); empty, the default, writes nothing.
void SetNavMeshBakeFolder(std::string folder);
// The file form: a header (magic, format, key, polygons, size) then Detour's data.
std::string SerializeBakedNavMesh(uint64_t key, const BuiltNavMesh& mesh);
// False when `bytes` is not a bake of `key`; `out.data` is then left null.
bool ParseBakedNavMesh(const std::string& bytes, uint64_t key, BuiltNavMesh& out);

}  // namespace engine::navigation
