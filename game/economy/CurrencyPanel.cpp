#include "game/economy/CurrencyPanel.h"

#include "engine/assets/Registry.h"
#include "game/economy/SoftProfitView.h"
#include "utilities/StringFormatter.h"

void CurrencyPanel::SetAmount(double amount) {
    _text = StringFormatter::ToIdleFormat(amount, false, 2, 1, true);
}

SoftProfitView::SoftProfitView() : _textKey("coinsText", [this] { return nlohmann::json(_text); }) {}

void SoftProfitView::OnViewStart() {
    if (!currencyHolder) {
        engine::Log::Error("SoftProfitView has no currency holder: the coins are not shown");
        return;
    }
    _listening = currencyHolder.ptr();
    _listener = _listening->Update().Add([this](const std::string&) { Refresh(); });
    Refresh();
}

void SoftProfitView::OnViewDestroy() {
    if (_listening && _listener) _listening->Update().Remove(_listener);
    _listening.reset();
    _listener = 0;
}

void SoftProfitView::Refresh() {
    if (_listening) SetAmount(_listening->coinsAmount());
}

namespace {
const auto kPanel = engine::RegisterComponent<CurrencyPanel>(
    "CurrencyPanel", [](auto& f) { f.Field("_text", &CurrencyPanel::_text); });
const auto kSoftProfit = engine::RegisterComponent<SoftProfitView, CurrencyPanel>("SoftProfitView");
}  // namespace
