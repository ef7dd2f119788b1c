#pragma once
// Pictures kept at a fixed place in front of a camera and scaled to fit (mode 3) or fill
// (mode 4) its view, and an orthographic camera sized so a reference area fits or fills the screen.
#include "engine/core/Math.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Renderer;
}  // namespace engine

namespace rendering {

// The aspect-ratio modes of UI fitters.
enum class AspectMode : int {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
};

class ScaleRelativeToCameraBase : public engine::Component {
  public:
    engine::Ref<engine::Camera> cam;
    engine::Vector3 offset{0, 0, 0};
    AspectMode m_AspectMode = AspectMode::None;
    bool m_DelayedSetDirty = false;

    AspectMode aspectMode() const { return m_AspectMode; }
    void SetAspectMode(AspectMode mode);

    virtual void UpdateRect() = 0;
    virtual engine::Vector2 GetParentSize() const;
    engine::Rect GetParentRect() const;
    void SetDirty();
    static float FOVForHeightAndDistance(float height, float distance);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
};

class ScaleRelativeToCamera : public ScaleRelativeToCameraBase {
  public:
    void UpdateRect() override;

  private:
    engine::SpriteRenderer* _renderer = nullptr;
};

class ScaleQuadRelativeToCamera : public ScaleRelativeToCameraBase {
  public:
    void UpdateRect() override;

  private:
    engine::Renderer* _renderer = nullptr;
};

class CameraAspectRatioFitter : public ScaleRelativeToCameraBase {
  public:
    int _pixelPerMeter = 100;
    engine::Vector2 _referenceSize{1, 1};

    engine::Vector2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(engine::Vector2 size);
    // The screen in world units: pixels over pixels per metre.
    engine::Vector2 GetParentSize() const override;
    void UpdateRect() override;
};

}  // namespace rendering
