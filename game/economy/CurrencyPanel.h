#pragma once
// A coin amount shown as an idle-game text ("10K", "1.23M").
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ioc/View.h"

namespace vorsk {

class CurrencyPanel : public ioc::View {
  public:
    // The shown text, also written to the label when the panel has one.
    std::string _text;
    engine::Ref<engine::Text> _label;

    const std::string& text() const { return _text; }
    void SetAmount(double amount);
};

}  // namespace vorsk
