/*
 * Interface with a single operation that asks for the rate popup.
 */
#pragma once

namespace vorsk {

class IRateService {
  public:
    virtual ~IRateService() = default;
    virtual void ShowRatePopup() = 0;
};

}  // namespace vorsk
