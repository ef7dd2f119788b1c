/*
 * Keeps one process-wide table of layer names, indexed by layer number, and turns names into
 * indices and bit masks. The table is filled with the built-in names on first use; a slot without
 * a name holds an empty string.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, layers::kCount>& Names() {
    static std::array<std::string, layers::kCount> names = [] {
        std::array<std::string, layers::kCount> n;
        n[layers::Default] = "Default";
        n[layers::TransparentFX] = "TransparentFX";
        n[layers::IgnoreRaycast] = "Ignore Raycast";
        n[layers::Water] = "Water";
        n[layers::UI] = "UI";
        n[layers::Ground] = "Ground";
        n[layers::Characters] = "Characters";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots are empty strings, so an empty name would otherwise match the first of them,
    // layer 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < layers::kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= layers::kCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int l = NameToLayer(name);
        // Ground (8) and Characters (9) give 256 | 512 = 768.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 10 || layer >= layers::kCount) return false;
    int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed. An empty name is never found, so it
    // passes and clears the slot.
    if (existing >= 0 && existing != layer) return false;
    Names()[layer] = std::string(name);
    return true;
}

}  // namespace engine
