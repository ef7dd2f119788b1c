/*
 * Runs the loading screen's two bars and its exit. Initialize gives both bars the same range, then
 * each SetProgress moves one at once and restarts a coroutine that glides the other to the same
 * value. HideLoadingScreen stops that coroutine so a tween can take over the gliding bar, and a
 * second tween fades the group and destroys the game object when it completes. Views also list
 * themselves on construction, which lets the "loading" snapshot find the current one.
 */
#include "frame/loading/LoadingScreenView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Snapshot.h"
#include "engine/core/Time.h"
#include "tween/Tween.h"

namespace vorsk {

namespace {

// Built on the first call, so it is ready whichever static initialiser or constructor asks first.
std::vector<LoadingScreenView*>& Screens() {
    static std::vector<LoadingScreenView*> screens;
    return screens;
}

const int kLoadingSnapshot = engine::Snapshot::AddContributor("loading", [] {
    if (auto* screen = LoadingScreenView::current()) return screen->ToSnapshot();
    // Same four keys as ToSnapshot, so a reader need not treat a missing screen as a different
    // shape.
    return nlohmann::json{
        {"visible", false}, {"loadingProgress", nullptr}, {"animateProgress", nullptr}, {"alpha", 0.0}};
});

void ResetBar(engine::Slider* bar, float maxValue) {
    if (!bar) return;
    bar->minValue = 0;
    bar->maxValue = maxValue;
    bar->SetValue(0);
}

}  // namespace

LoadingScreenView::LoadingScreenView() {
    Screens().push_back(this);
}

LoadingScreenView::~LoadingScreenView() {
    std::erase(Screens(), this);
}

LoadingScreenView* LoadingScreenView::current() {
    // With two screens alive the newer wins; once it is destroyed, the older is current again.
    return Screens().empty() ? nullptr : Screens().back();
}

float LoadingScreenView::alpha() const {
    return _canvasGroup ? _canvasGroup->alpha : 1.0f;
}

nlohmann::json LoadingScreenView::ToSnapshot() const {
    auto bar = [](const engine::Ref<engine::Slider>& s) -> nlohmann::json {
        if (!s) return nullptr;
        return s->value();
    };
    const bool active = gameObject().activeInHierarchy();
    return {{"visible", active && alpha() > 0},
            {"loadingProgress", bar(_loadingProgress)},
            {"animateProgress", bar(_animateProgress)},
            {"alpha", alpha()}};
}

void LoadingScreenView::Initialize(float maxValue) {
    ResetBar(_loadingProgress.get(), maxValue);
    ResetBar(_animateProgress.get(), maxValue);
    if (_canvasGroup) _canvasGroup->alpha = 1;
}

void LoadingScreenView::SetProgress(float percent) {
    // The value reaches both bars unscaled: despite its name it is in the units of Initialize's
    // maxValue.
    StartGlide(percent);
    if (_loadingProgress) _loadingProgress->SetValue(percent);
}

void LoadingScreenView::StopGlide() {
    if (_animatedSliderCoroutine) StopCoroutine(_animatedSliderCoroutine);
    // Clearing the handle makes a second StopGlide do nothing.
    _animatedSliderCoroutine = {};
}

void LoadingScreenView::StartGlide(float target) {
    StopGlide();
    _animatedSliderCoroutine = StartCoroutine(Glide(target));
}

// Never ends by itself: the next update or the hide replaces it.
engine::Routine LoadingScreenView::Glide(float target) {
    if (!_animateProgress) co_return;
    float v = _animateProgress->value();
    const float d = std::fabs(target - v);
    // The speed is fixed once from the starting gap, in units per second. A gap of 4 gives 2 and
    // takes 2 s, a gap of 2 gives 0.5 and takes 4 s, and a gap of 0.5 gives 0.05 and takes 10 s.
    const float speed = d >= 3 ? d * 0.5f : (d >= 1 ? d * 0.25f : d * 0.1f);
    for (;;) {
        co_await engine::NextFrame();
        // Tested again after each wait, because the slider may have gone in the meantime.
        if (!_animateProgress) co_return;
        const float step = speed * engine::Time::deltaTime();
        // The clamp prevents overshoot; on arrival v stays equal to the target.
        v = v < target ? std::min(target, v + step) : std::max(target, v - step);
        _animateProgress->SetValue(v);
    }
}

void LoadingScreenView::HideLoadingScreen() {
    _hiding = true;
    if (_loadingProgress) _loadingProgress->SetValue(_loadingProgress->maxValue);
    StopGlide();
    if (_animateProgress) {
        engine::Slider* bar = _animateProgress.get();
        tween::Tween::To([bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, bar->maxValue,
                         _hideTime * 0.5f)
            .SetTarget(bar);
    }
    // Without a group there is nothing to fade, but the screen still goes after the same time.
    engine::Ref<engine::CanvasGroup> group = _canvasGroup;
    // The faded number lives in storage shared by both lambdas, as it must outlast this call. With
    // the default _hideTime of 1.25 the fade waits 0.5 s and runs 1.25 s, so removal comes after
    // about 1.75 s.
    auto fade = std::make_shared<float>(alpha());
    tween::Tween::To([fade] { return *fade; },
                     [fade, group](float a) {
                         *fade = a;
                         if (group) group->alpha = a;
                     },
                     0.0f, _hideTime)
        .SetDelay(0.5f)
        .SetTarget(this)
        .OnComplete([this] { DestroyLoadingScreen(); });
}

void LoadingScreenView::DestroyLoadingScreen() {
    engine::Destroy(&gameObject());
}

void LoadingScreenView::UpdateCurrentCommandText(const std::string& commandName) {
    if (_enableDebug && _currentCommandText) _currentCommandText->SetText(commandName);
}

}  // namespace vorsk
