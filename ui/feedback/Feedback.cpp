/*
 * Three views that turn model events and states into screen feedback. The coin view and the banner
 * subscribe in OnViewStart and react to events, while the need bubble compares its tile's state
 * with what it last showed on each Update. Event handlers only start an effect; Update then
 * animates it and ends it by unscaled time, so the game's time scale doesn't affect it. The
 * subscribed callbacks capture this, so OnViewDestroy has to remove them before the view goes
 * away.
 */
#include "ui/feedback/Feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/hud/NeedHud.h"

namespace vorsk {

// ---- CoinFlyView -----------------------------------------------------------------------------

void CoinFlyView::OnViewStart() {
    // The service is held here so that OnViewDestroy removes the listener from the same object it
    // was added to.
    _listening = VisitorStats.ptr();
    if (_listening)
        _listener =
            _listening->OnPayment.Add([this](engine::Vector3 where, int amount) { Launch(where, amount); });
    _snapshotKey = engine::SnapshotKey("coinsFlying", [this] { return nlohmann::json(_flights.size()); });
}

void CoinFlyView::OnViewDestroy() {
    // A listener id of 0 stands for "not subscribed", both here and in the header's default.
    if (_listening && _listener) _listening->OnPayment.Remove(_listener);
    _listening.reset();
    _listener = 0;
    _snapshotKey.Reset();
}

// The paying point is projected once, at launch, and the flight then stays in screen space, so
// later camera moves don't bend it. Payments beyond maxFlying are dropped, not queued: with 12
// coins under way the thirteenth payment shows none.
void CoinFlyView::Launch(engine::Vector3 world, int amount) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !flyTemplate || static_cast<int>(_flights.size()) >= maxFlying) return;
    engine::Vector3 p = camera->WorldToScreenPoint(world + engine::math::kUp * startHeight);
    if (p.z < 0) return;  // behind the camera
    // A visitor paying off screen still sends its coins: they come in from the nearest edge.
    const float margin = 40;
    // On a screen 1000 wide, x = -200 becomes 40 and x = 1200 becomes 960. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp doesn't allow: a width of 60
    // would give 20, raised to 40.
    p.x = std::clamp(p.x, margin, std::max(margin, static_cast<float>(engine::Screen::width()) - margin));
    p.y = std::clamp(p.y, margin, std::max(margin, static_cast<float>(engine::Screen::height()) - margin));
    engine::Ref<engine::RectTransform> coin;
    // References that have gone empty are thrown away until a usable coin turns up or the pool
    // runs out.
    while (!_pool.empty() && !coin) {
        coin = _pool.back();
        _pool.pop_back();
    }
    if (!coin) {
        coin = dynamic_cast<engine::RectTransform*>(
            &engine::Instantiate(flyTemplate->gameObject(), &transform())->transform());
        if (!coin) return;
    }
    // A coin from the pool is still inactive at this point, hence the true, which includes
    // inactive objects in the search.
    if (engine::Text* text = coin->gameObject().GetComponentInChildren<engine::Text>(true))
        text->SetText("+" + std::to_string(amount));
    coin->gameObject().SetActive(true);
    coin->SetPosition({p.x, p.y, 0});
    // A reused coin ended its last flight shrunk to about 0.6, so the scale has to be reset.
    coin->SetLocalScale({1, 1, 1});
    _flights.push_back({coin, {p.x, p.y}, engine::Time::unscaledTime()});
}

void CoinFlyView::Update() {
    if (_flights.empty()) return;
    const double now = engine::Time::unscaledTime();
    engine::Vector2 to{0, 0};
    // The target is read again each frame, so coins under way follow a panel that moves. Without a
    // target they fly to the screen origin.
    if (target) {
        engine::Vector3 t = target->position();
        to = {t.x, t.y};
    }
    // The floor keeps the division below valid when the scene sets flySeconds to zero or less.
    const float duration = std::max(0.05f, flySeconds);
    // The index advances only past a flight that stays; after an erase the next flight has moved
    // into slot i.
    for (size_t i = 0; i < _flights.size();) {
        Flight& f = _flights[i];
        const float t = static_cast<float>((now - f.start) / duration);
        if (!f.coin || t >= 1) {
            // A finished coin goes back to the pool inactive; a flight whose coin is gone is just
            // dropped.
            if (f.coin) {
                f.coin->gameObject().SetActive(false);
                _pool.push_back(f.coin);
            }
            _flights.erase(_flights.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // It rises a little first, then speeds up towards the panel.
        const float eased = t * t;
        // The sine is zero at both ends, so the lift changes neither the start nor the landing
        // point. At t = 0.5 the coin has covered a quarter of the way, sits 60 units above the
        // straight line and has scale 0.9.
        const float lift = 60 * std::sin(t * 3.14159265f);
        engine::Vector2 p = f.from + (to - f.from) * eased;
        f.coin->SetPosition({p.x, p.y + lift, 0});
        const float s = 1.0f - 0.4f * eased;
        f.coin->SetLocalScale({s, s, 1});
        ++i;
    }
}

// ---- ReopenBanner ----------------------------------------------------------------------------

void ReopenBanner::OnViewStart() {
    if (banner) banner->SetActive(false);
    if (ProductionData) {
        for (const auto& tile : ProductionData->AllTiles()) {
            if (!tile) continue;
            // The callback captures an index and not a reference, because later push_backs may
            // move the vector's elements.
            size_t index = _tiles.size();
            // Starting from the current state means that a building already in Upgrade raises no
            // banner; only a change into it does.
            _tiles.push_back({tile, 0, tile->CurrentState()});
            _tiles.back().listener = tile->Update().Add([this, index](const std::string& what) {
                if (what != "CurrentState" || index >= _tiles.size()) return;
                Followed& f = _tiles[index];
                const TileState now = f.tile->CurrentState();
                // Repeated notices while the tile stays in Upgrade find last already set and show
                // nothing.
                if (now == TileState::Upgrade && f.last != TileState::Upgrade) Show(*f.tile);
                f.last = now;
            });
        }
    }
    _snapshotKey = engine::SnapshotKey("banner", [this] {
        std::string shown = Shown();
        return shown.empty() ? nlohmann::json(nullptr) : nlohmann::json(shown);
    });
}

void ReopenBanner::OnViewDestroy() {
    for (auto& f : _tiles)
        if (f.tile && f.listener) f.tile->Update().Remove(f.listener);
    _tiles.clear();
    _snapshotKey.Reset();
}

// A second reopening while the banner is up replaces the text and restarts both the pop and the
// timer; there is no queue.
void ReopenBanner::Show(const TileModel& tile) {
    if (label) label->SetText(tile.DisplayName() + " reopened!");
    if (banner) {
        banner->SetActive(true);
        banner->transform().SetLocalScale({0.6f, 0.6f, 1});
    }
    _hideAt = engine::Time::unscaledTime() + showSeconds;
}

std::string ReopenBanner::Shown() const {
    return banner && banner->activeSelf() && label ? label->text() : std::string();
}

void ReopenBanner::Update() {
    // A negative _hideAt means that no banner is being timed.
    if (_hideAt < 0 || !banner) return;
    const double now = engine::Time::unscaledTime();
    if (now >= _hideAt) {
        banner->SetActive(false);
        _hideAt = -1;
        return;
    }
    // A quick pop in: from 60 % to full size over a quarter of a second.
    const float shown = static_cast<float>(now - (_hideAt - showSeconds));
    // The age is worked back from the hide time. With showSeconds = 3 and 2.875 s left, 0.125 s
    // have passed, so the scale is 0.6 + 0.4 * 0.5 = 0.8; the min holds it at 1 after the pop.
    const float s = 0.6f + 0.4f * std::min(1.0f, shown / 0.25f);
    banner->transform().SetLocalScale({s, s, 1});
}

// ---- NeedBubble ------------------------------------------------------------------------------

InteractionType NeedBubble::Need(TileState state) {
    switch (state) {
        case TileState::Radiation:
        case TileState::Renovation:
            return InteractionType::Cleaning;
        case TileState::SpiderAttack:
            return InteractionType::Fighting;
        default:
            return InteractionType::None;
    }
}

void NeedBubble::Update() {
    // View and model are looked up until both are there, so a tile model that arrives late is
    // picked up on a later frame.
    if (!tileView) tileView = GetComponent<BaseTileView>();
    if (!_tile && tileView) _tile = tileView->TileModel();
    if (!_tile) return;
    const InteractionType need = Need(_tile->CurrentState());
    // The second condition makes a failed setup repeat: with no HUD system _hudId stays -1, and
    // the next frame tries again although the need hasn't changed.
    if (need == _shown && (_hudId >= 0 || need == InteractionType::None)) return;
    // Only one id is kept, so the old bubble must go before the new id overwrites it.
    Remove();
    _shown = need;
    if (need == InteractionType::None) return;
    IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr;
    if (!hud) return;
    auto options = std::make_shared<NeedHudOptions>();
    options->Icon = need == InteractionType::Fighting ? soldiersIcon : workersIcon;
    HudSetupRequest request =
        HudSetupRequest::For<NeedHud>(transform().position() + engine::math::kUp * height, options);
    _hudId = hud->SetupHud(request);
}

// With the id cleared, the first Update after enabling builds the bubble anew if there is a need.
void NeedBubble::OnDisable() {
    Remove();
    _shown = InteractionType::None;
}

void NeedBubble::Remove() {
    if (_hudId < 0) return;
    if (IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr)
        hud->RemoveHud(std::to_string(_hudId));
    _hudId = -1;
}

namespace {
// These constants register the components as a side effect of their initialization. The strings
// are the names under which the fields are registered, so renaming a member leaves scene data
// valid as long as its string stays.
const auto regFly = engine::RegisterComponent<CoinFlyView>("CoinFlyView", [](auto& f) {
    f.Field("target", &CoinFlyView::target);
    f.Field("flyTemplate", &CoinFlyView::flyTemplate);
    f.Field("flySeconds", &CoinFlyView::flySeconds);
    f.Field("maxFlying", &CoinFlyView::maxFlying);
    f.Field("startHeight", &CoinFlyView::startHeight);
});
const auto regBanner = engine::RegisterComponent<ReopenBanner>("ReopenBanner", [](auto& f) {
    f.Field("banner", &ReopenBanner::banner);
    f.Field("label", &ReopenBanner::label);
    f.Field("showSeconds", &ReopenBanner::showSeconds);
});
const auto regBubble = engine::RegisterComponent<NeedBubble>("NeedBubble", [](auto& f) {
    f.Field("tileView", &NeedBubble::tileView);
    f.Field("workersIcon", &NeedBubble::workersIcon);
    f.Field("soldiersIcon", &NeedBubble::soldiersIcon);
    f.Field("height", &NeedBubble::height);
});
}  // namespace

}  // namespace vorsk
