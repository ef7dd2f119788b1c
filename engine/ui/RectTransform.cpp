/*
 * Derives a rectangle from the parent's rectangle, the anchors, the pivot and the size delta,
 * without storing it. Only the local position is kept, so the anchored position is worked out from
 * it on demand. The setters for anchors, pivot and size go through ChangeLayout, which restores
 * the anchored position and then passes the change on to the children.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Under a plain transform, or at the root, the empty rectangle makes the size equal the size delta
// and the anchored position equal the local one.
Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return Rect{0, 0, 0, 0};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    float w = pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return Rect{-_pivot.x * w, -_pivot.y * h, w, h};
}

// The point between the two anchors chosen by the pivot. For a parent spanning -400 to 400 and
// anchors 0.25 and 0.75, a pivot of 0 gives -200 and 0.5 gives 0.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    Vector2 amin{pr.x + pr.width * _anchorMin.x, pr.y + pr.height * _anchorMin.y};
    Vector2 amax{pr.x + pr.width * _anchorMax.x, pr.y + pr.height * _anchorMax.y};
    return amin + (amax - amin) * _pivot;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference(ParentRect());
    Vector3 lp = localPosition();
    SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::RefreshChildren(const Rect& oldRect) {
    Rect now = rect();
    if (now == oldRect) return;
    for (Transform* c : children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        if (!rc) continue;
        // The child's anchored position against the old rectangle, re-applied against the new one.
        Vector3 lp = rc->localPosition();
        // If we grow from 100 to 200 wide about a central pivot, a child anchored to the right
        // edge at x 40 has offset -10 from 50, and moves to 90.
        Vector2 anchored = Vector2{lp.x, lp.y} - rc->AnchorReference(oldRect);
        Vector2 ref = rc->AnchorReference(now);
        rc->SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, lp.z});
        // A child with stretched anchors changes size with us, and so do its own children.
        Vector2 d = rc->_anchorMax - rc->_anchorMin;
        if (d.x != 0 || d.y != 0) {
            // The child's old rectangle has to be rebuilt by hand, because its rect() already
            // reads our new size.
            float ow = oldRect.width * d.x + rc->_sizeDelta.x;
            float oh = oldRect.height * d.y + rc->_sizeDelta.y;
            rc->RefreshChildren(Rect{-rc->_pivot.x * ow, -rc->_pivot.y * oh, ow, oh});
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, _anchorMax);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(_anchorMin, v);
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    // The anchored position and the children's offsets survive a change of the rectangle.
    Vector2 anchored = anchoredPosition();
    // Both values must be read before the change, as they depend on the fields it alters.
    Rect old = rect();
    change();
    SetAnchoredPosition(anchored);
    RefreshChildren(old);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeLayout([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    ChangeLayout([&] { _pivot = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeLayout([&] { _sizeDelta = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr = ParentRect();
    Vector2 sd = _sizeDelta;
    if (horizontal)
        sd.x = size - pr.width * (_anchorMax.x - _anchorMin.x);
    else
        sd.y = size - pr.height * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    Vector3 local[4] = {
        {r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
    Matrix4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(local[i], 1.0f));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

RectTransform* RectTransform::Ensure(GameObject& go) {
    if (auto* r = dynamic_cast<RectTransform*>(&go.transform())) return r;
    return static_cast<RectTransform*>(go.ReplaceTransform(std::make_unique<RectTransform>()));
}

RectTransform* RectTransform::CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    if (parent) go->SetLayer(parent->gameObject().layer());
    return Ensure(*go);
}

}  // namespace engine
