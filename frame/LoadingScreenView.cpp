/*
 * Keeps two progress bars and a transparency value that coroutines change frame by frame.
 * Initialize sets the range, SetProgress moves one bar at once and sends the other gliding after
 * it, and HideLoadingScreen fills both and starts the fade that ends by destroying the game
 * object. The moving bar is driven through one shared coroutine handle, so a new movement first
 * stops the old one.
 */
#include "frame/LoadingScreenView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void LoadingScreenView::Initialize(float maxValue) {
    for (auto* bar : {&_loadingProgress, &_animateProgress}) {
        if (!*bar) continue;
        (*bar)->minValue = 0;
        (*bar)->maxValue = maxValue;
        (*bar)->SetValue(0);
    }
    _canvasAlpha = 1;
}

void LoadingScreenView::SetProgress(float percent) {
    StartGlide(percent);
    if (_loadingProgress) _loadingProgress->SetValue(percent);
}

void LoadingScreenView::StopGlide() {
    if (_animatedSliderCoroutine) StopCoroutine(_animatedSliderCoroutine);
    _animatedSliderCoroutine = {};
}

void LoadingScreenView::StartGlide(float target) {
    StopGlide();
    if (!_animateProgress) return;
    _animatedSliderCoroutine = StartCoroutine(Glide(target));
}

engine::Routine LoadingScreenView::Glide(float target) {
    if (!_animateProgress) co_return;
    float v = _animateProgress->value;
    const float d = std::fabs(target - v);
    // Units per second, fixed at the start from the distance: 4 units move at 2 per second and
    // take 2 s, 2 units at 0.5 take 4 s, and 0.5 at 0.05 takes 10 s.
    const float speed = d >= 3 ? d * 0.5f : (d >= 1 ? d * 0.25f : d * 0.1f);
    // Has no exit at the target: it keeps writing the target value until StopGlide ends it or the
    // bar is gone.
    for (;;) {
        co_await engine::NextFrame();
        // The bar is optional and may have been emptied while the routine was suspended, so it is
        // tested again after each wait.
        if (!_animateProgress) co_return;
        const float step = speed * engine::Time::deltaTime();
        if (v < target)
            v = std::min(target, v + step);
        else
            v = std::max(target, v - step);
        _animateProgress->SetValue(v);
    }
}

engine::Routine LoadingScreenView::FillGlidingBar(float seconds) {
    if (!_animateProgress) co_return;
    const float from = _animateProgress->value;
    float t = 0;
    while (t < seconds) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        if (!_animateProgress) co_return;
        const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
        _animateProgress->SetValue(from + (_animateProgress->maxValue - from) * k);
    }
    // Covers a zero duration too, where the loop body never runs.
    _animateProgress->SetValue(_animateProgress->maxValue);
}

engine::Routine LoadingScreenView::FadeOut() {
    co_await engine::WaitForSeconds(0.5);
    // Fades from the current transparency, so a screen that is already half transparent does not
    // jump back to opaque.
    const float from = _canvasAlpha;
    float t = 0;
    while (t < _hideTime) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        _canvasAlpha = from * (1.0f - std::min(1.0f, _hideTime > 0 ? t / _hideTime : 1.0f));
    }
    _canvasAlpha = 0;
    DestroyLoadingScreen();
}

void LoadingScreenView::HideLoadingScreen() {
    hiding_ = true;
    if (_loadingProgress) _loadingProgress->SetValue(_loadingProgress->maxValue);
    // A running glide would keep pulling the bar back to its old target while FillGlidingBar
    // raises it.
    StopGlide();
    // With the default 1.25 s hide time the bar is full after about 0.625 s, while the fade waits
    // 0.5 s and then takes 1.25 s, so the full bar is still seen.
    if (_animateProgress) _animatedSliderCoroutine = StartCoroutine(FillGlidingBar(_hideTime * 0.5f));
    StartCoroutine(FadeOut());
}

void LoadingScreenView::DestroyLoadingScreen() {
    engine::Destroy(&gameObject());
}

void LoadingScreenView::UpdateCurrentCommandText(const std::string& commandName) {
    if (_enableDebug) _currentCommandText = commandName;
}
