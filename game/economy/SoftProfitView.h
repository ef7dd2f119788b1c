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

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Refresh();
    std::shared_ptr<ICurrencyHolder> _listening;
    int _listener = 0;
    engine::SnapshotKey _textKey;
};

}  // namespace vorsk
