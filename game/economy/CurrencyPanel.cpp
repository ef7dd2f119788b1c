/*
 * Formats a coin amount into the panel's stored text and copies it to the label if there is one,
 * so text() also works on a panel without a label.
 */
#include "game/economy/CurrencyPanel.h"

#include "engine/assets/Registry.h"
#include "utilities/StringFormatter.h"

namespace vorsk {

void CurrencyPanel::SetAmount(double amount) {
    _text = StringFormatter::ToIdleFormat(amount, false, 2, 1, true);
    if (auto* label = _label.get()) label->SetText(_text);
}

namespace {
const auto kPanel = engine::RegisterComponent<CurrencyPanel>("CurrencyPanel", [](auto& f) {
    f.Field("_text", &CurrencyPanel::_text);
    f.Field("_label", &CurrencyPanel::_label);
});
}  // namespace

}  // namespace vorsk
