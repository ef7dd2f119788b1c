#pragma once
// Named physics layers (0..31) and masks over them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace layers {
constexpr int kCount = 32;
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int Ground = 8;
constexpr int Characters = 9;
}  // namespace layers

class LayerMask {
  public:
    // The layer's index, or -1 for a name that is not defined.
    static int NameToLayer(std::string_view name);
    // The layer's name, empty when the layer is not defined.
    static std::string LayerToName(int layer);
    // A mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a user layer (10..31); false for a built-in layer or a name another layer has.
    static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
