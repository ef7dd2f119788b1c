#pragma once
// Connects a building's upgrade views to their models, and lights the highlight while the upgrade
// popup is open on this building.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "game/contracts/TileModel.h"
#include "game/economy/UpgradeView.h"
#include "ioc/View.h"

namespace vorsk {

class UpgradeManager : public ioc::View {
  public:
    ~UpgradeManager() override;

    std::vector<engine::Ref<UpgradeView>> upgrades;
    engine::Ref<engine::ParticleSystem> highlightParticle;
    // Switched on while the building is selected (its outline); any component, so the economy
    // needs no link to the renderer's features.
    engine::Ref<engine::Component> selectionOutline;

    const std::shared_ptr<TileModel>& tileModel() const { return _tileModel; }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void OnSelect();
    void OnDeselect();
    void StopListening();

    std::shared_ptr<TileModel> _tileModel;
    int _selectListener = 0;
    int _deselectListener = 0;
};

}  // namespace vorsk
