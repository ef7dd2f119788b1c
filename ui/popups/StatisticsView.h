#pragma once
// The statistics popup's figures, bound in its template: visitors served, buildings reopened
// (at Upgrade) out of all, and the share of buildings cleaned (past Radiation).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/contracts/IVisitorStats.h"
#include "game/contracts/TileModel.h"
#include "game/economy/ProductionData.h"
#include "ioc/Inject.h"
#include "ioc/View.h"

namespace vorsk {

struct StatisticsFigures {
    int64_t visitorsServed = 0;
    int reopened = 0;
    int buildings = 0;
    int cleaned = 0;

    static StatisticsFigures Of(const std::vector<std::shared_ptr<TileModel>>& tiles, int64_t served);
    std::string ServedText() const;    // "1 204"
    std::string ReopenedText() const;  // "3 of 8"
    std::string CleanedText() const;   // "41%", rounded down so a share below all never reads 100%
};

class StatisticsView : public ioc::View {
  public:
    ioc::Inject<IVisitorStats> VisitorStats{"VisitorStats"};
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};

    // Scene data.
    engine::Ref<engine::Text> visitorsServed;
    engine::Ref<engine::Text> buildingsReopened;
    engine::Ref<engine::Text> shareCleaned;

    // While the popup is open the figures follow the game frame by frame.
    void Update() override;
    void Refresh();

  protected:
    void OnViewStart() override { Refresh(); }

  private:
    // The figures last shown, so the texts are formatted only when one changes.
    StatisticsFigures _shown{-1, -1, -1, -1};
};

}  // namespace vorsk
