#pragma once
// The materials of the upgrade teaser: the green overlay material and the building's main one.
#include <memory>

#include "engine/render/Material.h"
#include "game/economy/Settings.h"

namespace vorsk {

class MaterialSettings : public Settings<MaterialSettings> {
  public:
    std::shared_ptr<engine::Material> green_mat;
    std::shared_ptr<engine::Material> main_mat;
};

}  // namespace vorsk
