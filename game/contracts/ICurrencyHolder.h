#pragma once
// The player's coins, for code that earns or spends them. Never below 0.
#include "kit/Model.h"

namespace vorsk {

class ICurrencyHolder : public virtual IModel {
  public:
    virtual double coinsAmount() const = 0;
    // Stores the larger of the value and 0, then raises Update with "Coins". A value that is not
    // finite is refused with a warning (the coins stay), and "Coins" is still raised.
    virtual void SetCoinsAmount(double value) = 0;
};

class IFirstLaunch {
  public:
    virtual ~IFirstLaunch() = default;
    virtual bool IsFirstLaunch() const = 0;
    virtual void SetIsFirstLaunch(bool value) = 0;
};

class IGamePlayer : public ICurrencyHolder, public virtual IModel, public IFirstLaunch {};

}  // namespace vorsk
