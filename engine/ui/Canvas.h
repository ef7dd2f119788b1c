#pragma once
// Drawing surfaces for UI: a screen-space canvas covers the screen with its rectangle, so its
// children's world positions are screen pixels from the bottom-left corner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas with its own order
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Effective order: a nested canvas without override takes its root's.
    int effectiveSortingOrder();
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float f);
    RectTransform& rectTransform();

    // Sizes a root screen-space canvas to the screen; called each frame and when enabled.
    void RefreshLayout();

    void OnAttached() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Draws as a batch of its own: a root canvas, or a nested one with overrideSorting. Its
    // subtree is then left out of the parent's batch.
    bool drawsOwnBatch() const;
    // The active surfaces that draw their own batch, world-space ones or the others, in drawing
    // order: by effective sorting order; ties keep root enable order, then hierarchy order (a
    // parent before its nested canvases). `out` is reused, so a steady frame allocates nothing.
    static void SurfacesInDrawOrder(bool worldSpace, std::vector<Canvas*>& out);

    // Enabled canvases, in enable order.
    static const std::vector<Canvas*>& all();

  private:
    float _scaleFactor = 1;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Scales a root canvas against a reference resolution.
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;

    // The scale for a screen of the given size.
    float ComputeScale(float screenWidth, float screenHeight) const;
};

// Fades and gates a subtree of UI.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Combined alpha / interactable / raycast flags of the groups above an object.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& go);

}  // namespace engine
