#include "game/economy/SoftProfitView.h"

#include "engine/assets/Registry.h"
#include "engine/core/Log.h"

namespace vorsk {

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
const auto kRegistration = engine::RegisterComponent<SoftProfitView, CurrencyPanel>("SoftProfitView");
}

}  // namespace vorsk
