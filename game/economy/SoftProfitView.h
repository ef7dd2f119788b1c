#pragma once
// The player's coins on screen, kept current through the holder's change event.
#include "engine/core/Snapshot.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/economy/CurrencyPanel.h"
#include "ioc/Inject.h"

namespace vorsk {

class SoftProfitView : public CurrencyPanel {
  public:
    SoftProfitView();
    ioc::Inject<ICurrencyHolder> currencyHolder{"currencyHolder"};
    // Scene data: seconds a rise of the coins takes to count up on screen (0: shown at once). A
    // fall (a purchase) is always shown at once.
    float countSeconds = 0;

    void Update() override;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Refresh();
    std::shared_ptr<ICurrencyHolder> _listening;
    double _shownAmount = -1;
    double _countFrom = 0;
    double _countTo = 0;
    double _countStart = -1;
    int _listener = 0;
    engine::SnapshotKey _textKey;
};

}  // namespace vorsk
