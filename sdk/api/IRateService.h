#pragma once

class IRateService {
  public:
    virtual ~IRateService() = default;
    virtual void ShowRatePopup() = 0;
};
