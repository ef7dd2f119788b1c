#pragma once
// What a building's upgrade components need of its tile view: the tile's model and a camera zoom
// onto the building that calls back on arrival.
#include <functional>
#include <memory>

#include "game/economy/TileModel.h"

class ITileView {
  public:
    virtual ~ITileView() = default;
    virtual std::shared_ptr<::TileModel> TileModel() = 0;
    virtual void ZoomTo(std::function<void()> onAction) = 0;
};
