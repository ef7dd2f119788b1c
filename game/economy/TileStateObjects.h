#pragma once
// Objects of a building that exist only in one of its states: the visitor area a reopened
// building offers is active while the building is in Upgrade.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/TileType.h"
#include "game/economy/TileView.h"

namespace vorsk {

class TileStateObjects : public engine::Component {
  public:
    // Scene data.
    engine::Ref<BaseTileView> tileView;
    vorsk::TileState state = vorsk::TileState::Upgrade;
    std::vector<engine::Ref<engine::GameObject>> objects;

    void Start() override;
    void OnDestroy() override;

  private:
    void Apply();
    std::shared_ptr<TileModel> _model;
    int _listener = 0;
};

}  // namespace vorsk
