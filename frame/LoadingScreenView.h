#pragma once
// The loading screen shown while the boot sequence runs: a bar that follows the steps directly and
// one that glides after it, then a fade-out. The bars and the screen's transparency are kept here
// as values; drawing them is the window layer's business.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ioc/View.h"

// A bar's range and the value it keeps between them.
struct LoadingBar {
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    void SetValue(float v) { value = std::clamp(v, minValue, std::max(minValue, maxValue)); }
};

class LoadingScreenView : public ioc::View {
  public:
    // Serialised.
    bool LoadOnStart = true;
    float _canvasAlpha = 1;                                     // the screen group's transparency
    std::optional<LoadingBar> _loadingProgress = LoadingBar{};  // follows the steps
    std::optional<LoadingBar> _animateProgress = LoadingBar{};  // glides
    float _hideTime = 1.25f;
    engine::Ref<engine::GameObject> _debugPropnode;
    bool _enableDebug = true;
    std::string _currentCommandText;
    engine::RoutineHandle _animatedSliderCoroutine;

    void Initialize(float maxValue);
    void SetProgress(float percent);
    void HideLoadingScreen();
    void DestroyLoadingScreen();
    void UpdateCurrentCommandText(const std::string& commandName);

    bool hiding() const { return hiding_; }

  private:
    void StartGlide(float target);
    void StopGlide();
    engine::Routine Glide(float target);
    engine::Routine FillGlidingBar(float seconds);
    engine::Routine FadeOut();
    bool hiding_ = false;
};
