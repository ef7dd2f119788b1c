#pragma once
// The rule by which levels of an upgrade are sold: the flat price must not exceed the coins and
// the level must be below its cap.
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/UpgradeModel.h"

namespace vorsk {

inline bool CanBuyUpgrade(const UpgradeModel& upgrade, const ICurrencyHolder& holder) {
    return upgrade.Cost() <= holder.coinsAmount() && upgrade.CurrentLevel() < upgrade.MaxLevel();
}

// Takes the price from the coins, then raises the level by one; false (and nothing changes) when
// the rule does not allow it.
inline bool BuyUpgrade(UpgradeModel& upgrade, ICurrencyHolder& holder) {
    if (!CanBuyUpgrade(upgrade, holder)) return false;
    holder.SetCoinsAmount(holder.coinsAmount() - upgrade.Cost());
    upgrade.SetCurrentLevel(upgrade.CurrentLevel() + 1);
    return true;
}

}  // namespace vorsk
