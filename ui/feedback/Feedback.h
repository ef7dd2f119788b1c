#pragma once
// What answers the player on screen: the coins a visitor pays fly from where it paid to the coin
// panel with their amount; a banner tells that a building reopened; a bubble over each building
// shows what it needs next (workers, soldiers, or nothing once reopened).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/contracts/HudService.h"
#include "game/contracts/IVisitorStats.h"
#include "game/contracts/InteractionType.h"
#include "game/economy/ProductionData.h"
#include "game/economy/TileView.h"
#include "ioc/Inject.h"
#include "ioc/View.h"

namespace vorsk {

class CoinFlyView : public ioc::View {
  public:
    ioc::Inject<IVisitorStats> VisitorStats{"VisitorStats"};

    // Scene data: where the coins go, the template of one flying coin (an image with a text
    // child for "+200"), how long a flight takes and how many fly at once at most.
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::RectTransform> flyTemplate;
    float flySeconds = 0.9f;
    int maxFlying = 12;
    // World units above the paying point the coin starts from.
    float startHeight = 2;

    // The flights under way, for the snapshot and tests.
    size_t Flying() const { return _flights.size(); }
    void Update() override;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Launch(engine::Vector3 world, int amount);
    struct Flight {
        engine::Ref<engine::RectTransform> coin;
        engine::Vector2 from;
        double start = 0;
    };
    std::vector<Flight> _flights;
    std::vector<engine::Ref<engine::RectTransform>> _pool;
    std::shared_ptr<IVisitorStats> _listening;
    int _listener = 0;
    engine::SnapshotKey _snapshotKey;
};

class ReopenBanner : public ioc::View {
  public:
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};

    // Scene data.
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> label;
    float showSeconds = 3;

    // The banner's text while it shows, else empty.
    std::string Shown() const;
    void Update() override;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Show(const TileModel& tile);
    struct Followed {
        std::shared_ptr<TileModel> tile;
        int listener = 0;
        TileState last = TileState::Radiation;
    };
    std::vector<Followed> _tiles;
    double _hideAt = -1;
    engine::SnapshotKey _snapshotKey;
};

class NeedBubble : public ioc::View {
  public:
    ioc::Inject<vorsk::HudService> HudService{"HudService"};

    // Scene data: the building (its own object's view when unset), the icons and the height.
    engine::Ref<BaseTileView> tileView;
    std::shared_ptr<engine::Sprite> workersIcon;
    std::shared_ptr<engine::Sprite> soldiersIcon;
    float height = 9;

    // What the building needs in a state: the squad's interaction, None once reopened.
    static InteractionType Need(TileState state);
    void Update() override;
    void OnDisable() override;

  private:
    void Remove();
    std::shared_ptr<TileModel> _tile;
    int32_t _hudId = -1;
    InteractionType _shown = InteractionType::None;
};

}  // namespace vorsk
