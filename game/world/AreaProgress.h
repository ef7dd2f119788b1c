#pragma once
// A progress bar over an area while a squad works there: the mean job fraction of the area's
// points, removed when the area completes or nobody is on its points any more.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/contracts/HudService.h"
#include "game/contracts/HudTypes.h"
#include "ioc/Inject.h"
#include "ioc/View.h"

namespace vorsk {

class ActionArea;

class AreaProgress : public ioc::View {
  public:
    ioc::Inject<vorsk::HudService> HudService{"HudService"};

    // Scene data: the area (its own object's when unset) and the bar's height above it.
    engine::Ref<ActionArea> area;
    float height = 4;

    // The mean job fraction of the area's points; 0 for an area without points.
    static float Progress(const ActionArea& area);
    // The bar's id while it shows, else -1.
    int32_t HudId() const { return _hudId; }

    void Update() override;
    void OnDisable() override;

  private:
    void Remove();

    int32_t _hudId = -1;
    std::shared_ptr<ProgressHudOptions> _options;
};

}  // namespace vorsk
