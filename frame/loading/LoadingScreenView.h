#pragma once
// The loading screen shown while the boot sequence runs: a bar that follows the steps directly and
// one that glides after it more and more slowly, then a fade of the screen's group and its removal.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "ioc/View.h"

namespace vorsk {

class LoadingScreenView : public ioc::View {
  public:
    LoadingScreenView();
    ~LoadingScreenView() override;

    // Serialised.
    bool LoadOnStart = true;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Slider> _loadingProgress;  // follows the steps; optional
    engine::Ref<engine::Slider> _animateProgress;  // glides; optional
    float _hideTime = 1.25f;
    engine::Ref<engine::GameObject> _debugPropnode;  // kept for the scene data; unused
    bool _enableDebug = true;
    engine::Ref<engine::Text> _currentCommandText;

    engine::RoutineHandle _animatedSliderCoroutine;

    void Initialize(float maxValue);
    void SetProgress(float percent);
    void HideLoadingScreen();
    void DestroyLoadingScreen();
    void UpdateCurrentCommandText(const std::string& commandName);

    bool hiding() const { return _hiding; }
    // The group's transparency (1 without a group).
    float alpha() const;
    // The snapshot's "loading": {visible, loadingProgress, animateProgress, alpha}.
    nlohmann::json ToSnapshot() const;
    // The screen that exists, or null.
    static LoadingScreenView* current();

  private:
    void StartGlide(float target);
    void StopGlide();
    engine::Routine Glide(float target);
    bool _hiding = false;
};

}  // namespace vorsk
