#pragma once
// The parts a mesh file lists, read without building a JSON document: the boot reads some 150 of
// these files, and a general JSON parse was most of their cost.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One primitive part of a mesh file, with the defaults a part that leaves a member out gets.
struct MeshPartSpec {
    std::string shape;
    Vector3 size{1, 1, 1};
    int segments = 12;
    float tube = 0.1f;
    int sides = 6;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};  // Euler degrees
    Color color = Color::White();
    int subMesh = 0;
};

// The parts of a mesh file: {"parts": [part, ...]} or a single part as the whole file. False when
// the text is not in the plain form this reads (malformed, escaped strings, members of an
// unexpected kind); the general JSON reader then decides, with its error messages.
bool ReadMeshParts(std::string_view text, std::vector<MeshPartSpec>& parts);

}  // namespace engine
