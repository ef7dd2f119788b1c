#pragma once
// A transform laid out as a rectangle relative to its parent's rectangle. The local position stays
// the source of truth; the anchored position is derived from it, so code that moves a UI element
// through its world position (the HUD) and code that sets anchors agree.
#include "engine/core/Math.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
  public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // Pivot position relative to the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // The rectangle in local space (pivot at the origin).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned world rectangle of the corners (screen pixels on a screen-space surface).
    Rect worldRect() const;

    // A new object carrying a RectTransform, under `parent` (kept local placement).
    static RectTransform* CreateUIObject(const std::string& name, Transform* parent = nullptr);
    // The object's RectTransform, replacing a plain transform if needed.
    static RectTransform* Ensure(GameObject& go);

    // Keeps the children's anchored positions across a change of this rectangle.
    void RefreshChildren(const Rect& oldRect);

  private:
    template <class F>
    void ChangeLayout(F&& change);
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRect() const;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

}  // namespace engine
