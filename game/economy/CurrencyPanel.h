#pragma once
// A coin amount shown as an idle-game text ("10K", "1.23M").
#include <string>

#include "ioc/View.h"

class CurrencyPanel : public ioc::View {
  public:
    // The shown text. A plain text for now; the HUD's text element takes it over.
    std::string _text;

    const std::string& text() const { return _text; }
    void SetAmount(double amount);
};
