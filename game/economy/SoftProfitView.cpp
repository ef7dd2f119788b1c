/*
 * Shows the holder's coins and lets a rise count up over countSeconds. Change events lead to
 * Refresh, which either sets the text at once or records a start amount, a target and a start
 * time; Update then moves the shown amount each frame until the target is reached. A negative
 * _countStart means that no count is running, and a negative _shownAmount that nothing has been
 * shown yet, so the first amount appears without counting.
 */
#include "game/economy/SoftProfitView.h"

#include "engine/assets/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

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
    if (!_listening) return;
    const double coins = _listening->coinsAmount();
    if (countSeconds > 0 && _shownAmount >= 0 && coins > _shownAmount) {
        // A rise during a count starts again from the amount on screen: at 150 on the way from 100
        // to 200, a new total of 300 counts from 150 and takes the full time.
        _countFrom = _shownAmount;
        _countTo = coins;
        _countStart = engine::Time::unscaledTime();
        return;
    }
    _countStart = -1;
    _shownAmount = coins;
    SetAmount(coins);
}

void SoftProfitView::Update() {
    if (_countStart < 0) return;
    const double t = (engine::Time::unscaledTime() - _countStart) / countSeconds;
    _shownAmount = t >= 1 ? _countTo : _countFrom + (_countTo - _countFrom) * t;
    if (t >= 1) _countStart = -1;
    SetAmount(_shownAmount);
}

namespace {
const auto kRegistration = engine::RegisterComponent<SoftProfitView, CurrencyPanel>(
    "SoftProfitView", [](auto& f) { f.Field("countSeconds", &SoftProfitView::countSeconds); });
}

}  // namespace vorsk
