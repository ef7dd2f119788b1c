#pragma once
// UI rectangle helpers: a fitter that scales a rectangle of a reference size into its parent,
// a notifier of a rectangle's size and activation, and a cross-fade of a canvas group's alpha.
#include "engine/core/Math.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "rendering/screen/ScaleRelativeToCamera.h"

namespace engine {
class RectTransform;
class CanvasGroup;
}  // namespace engine

namespace rendering {

class ScaleAspectRatioFitter : public engine::Component {
  public:
    AspectMode m_AspectMode = AspectMode::None;
    engine::Vector2 _referenceSize{1, 1};
    bool m_DelayedSetDirty = false;

    AspectMode aspectMode() const { return m_AspectMode; }
    void SetAspectMode(AspectMode mode);
    engine::Vector2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(engine::Vector2 size);
    void SetDirty() { UpdateRect(); }
    void UpdateRect();
    // Whether the fitter is driving its rectangle's size and scale.
    bool driving() const { return _driving; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::RectTransform* Rect();
    engine::RectTransform* _rect = nullptr;
    engine::Vector2 _lastParentSize{-1, -1};
    engine::Vector2 _lastSize{-1, -1};
    engine::Transform* _lastParent = nullptr;
    bool _driving = false;
};

class PanelrectNotifier : public engine::Component {
  public:
    engine::Event<> OnEnableCall;
    engine::Event<> OnDisableCall;
    engine::Event<float> OnRectHeightChange;
    engine::Event<float> OnRectWidthChange;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Checks the rectangle now (the engine calls it every frame after the layout moved).
    void OnRectTransformDimensionsChange();

  private:
    engine::RectTransform* _rect = nullptr;
    engine::Vector2 _lastSize{-1, -1};
};

// Scales its rectangle down, never up, so that what its active children (and their own children)
// draw fits inside its parent's rectangle less `margin` at each edge: under a safe-area panel, a popup
// container keeps every window whole on screen. The children's own scale (a show or hide tween) is left out,
// so the fit does not follow the animation. The rectangle's pivot is its centre.
class ShrinkToFitParent : public engine::Component {
  public:
    float margin = 0;

    void LateUpdate() override;
    // The scale that brings content reaching `contentHalf` from the centre inside `parentHalf`.
    static float FitScale(engine::Vector2 contentHalf, engine::Vector2 parentHalf);
    // How far the drawn part of the active children reaches from this rectangle's centre, in its
    // own units; zero without any.
    engine::Vector2 ContentHalfExtents() const;
};

// Runs fades for objects that have no script component of their own.
class CoroutineContainer : public engine::Component {};

class CanvasGroupExt {
  public:
    static void CrossFadeAlpha(engine::CanvasGroup* group, float alpha, float duration, bool ignoreTimeScale);
};

}  // namespace rendering
