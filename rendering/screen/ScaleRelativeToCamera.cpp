/*
 * Sizes pictures to a camera's view, or a camera to a reference area. The base class owns the
 * camera, offset and mode, and funnels Start, OnEnable and mode changes through SetDirty into the
 * virtual UpdateRect. The sprite and quad versions place themselves in front of the camera and
 * scale against GetParentSize; CameraAspectRatioFitter overrides that size with the screen in
 * world units and writes the camera's orthographicSize instead. The camera is not followed frame
 * by frame: Update does nothing unless m_DelayedSetDirty is set.
 */
#include "rendering/screen/ScaleRelativeToCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace rendering {

using namespace engine;

void ScaleRelativeToCameraBase::SetAspectMode(AspectMode mode) {
    if (mode == m_AspectMode) return;
    m_AspectMode = mode;
    SetDirty();
}

Vector2 ScaleRelativeToCameraBase::GetParentSize() const {
    Camera* c = cam.get();
    if (!c) return {0, 0};
    // orthographicSize is half the view's height, hence the doubling.
    if (c->orthographic()) return {2 * c->orthographicSize * c->aspect(), 2 * c->orthographicSize};
    float d = offset.z;
    // Height of the view at distance d, with the field of view turned from degrees to radians. At
    // 60 degrees and d = 10 it is 2 * 10 * tan(30°), about 11.55; the width is that times the
    // aspect.
    float h = 2 * d * std::tan(c->fieldOfView * 0.017453292f / 2);
    return {h * c->aspect(), h};
}

Rect ScaleRelativeToCameraBase::GetParentRect() const {
    Vector2 size = GetParentSize();
    Vector3 p = cam ? cam->transform().position() : Vector3{0, 0, 0};
    // Centred on the camera's x and y; the camera's rotation and the offset's x and y play no
    // part.
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

void ScaleRelativeToCameraBase::SetDirty() {
    // The camera check is a precondition of the picture versions of UpdateRect, which dereference
    // cam without testing it.
    if (cam && gameObject().activeInHierarchy()) UpdateRect();
}

float ScaleRelativeToCameraBase::FOVForHeightAndDistance(float height, float distance) {
    // Inverse of the perspective case in GetParentSize, in degrees: a height of 11.547 at distance
    // 10 gives back 60. The distance must not be zero.
    return 2 * std::atan(height / 2 / distance) * 57.29578f;
}

void ScaleRelativeToCameraBase::Awake() {
    // A camera assigned beforehand wins; otherwise one on the same object is used, if there is
    // one.
    if (!cam) cam = GetComponent<Camera>();
}
void ScaleRelativeToCameraBase::Start() {
    SetDirty();
}
void ScaleRelativeToCameraBase::OnEnable() {
    SetDirty();
}
void ScaleRelativeToCameraBase::Update() {
    if (!m_DelayedSetDirty) return;
    // Cleared before the work, so a request raised during UpdateRect is kept for the next frame.
    m_DelayedSetDirty = false;
    SetDirty();
}

namespace {
// The picture at the camera's place plus its rotated offset, facing away from the camera.
void PlaceInFront(Transform& t, const Camera& cam, Vector3 offset) {
    Vector3 camPos = cam.transform().position();
    Vector3 pos = camPos + cam.transform().rotation() * offset;
    t.SetPosition(pos);
    Vector3 look = pos - camPos;
    // With a zero offset there is no direction to look along, so the old rotation is kept.
    if (glm::length(look) > 1e-6f) t.SetRotation(math::LookRotation(look, math::kUp));
}
}  // namespace

void ScaleRelativeToCamera::UpdateRect() {
    if (!_renderer) _renderer = GetComponent<SpriteRenderer>();
    if (!_renderer || !_renderer->sprite) return;
    const Sprite& sprite = *_renderer->sprite;
    Vector2 size = sprite.worldSize();
    // The sprite's pivot is already a fraction of its rect.
    Vector2 p = sprite.pivot - Vector2{0.5f, 0.5f};
    // Placement happens in every mode; the modes other than fit and envelope stop right after it
    // and keep their scale.
    PlaceInFront(transform(), *cam, offset);
    if (m_AspectMode != AspectMode::FitInParent && m_AspectMode != AspectMode::EnvelopeParent) return;
    if (size.x <= 0 || size.y <= 0) return;
    Vector2 parent = GetParentSize();
    float a = std::clamp(size.x / size.y, 0.001f, 1000.0f);
    Vector2 k{parent.x / size.x, parent.y / size.y};
    // True on the left means the view is wider than the picture. For a 4 by 4 sprite in a 20 by 10
    // view, k is (5, 2.5) and 10 < 20 holds, so fitting takes k.y = 2.5 and enveloping takes k.x =
    // 5.
    float s = ((parent.y * a < parent.x) != (m_AspectMode == AspectMode::FitInParent)) ? k.x : k.y;
    transform().SetLocalScale({s, s, s});
    // Makes up for a pivot away from the centre, in proportion to the view: a pivot y of 0 gives
    // p.y = -0.5, a shift of half the view's height. PlaceInFront resets the position on each
    // update, so these shifts do not add up.
    transform().Translate({p.x * parent.x, p.y * parent.y, 0});
}

void ScaleQuadRelativeToCamera::UpdateRect() {
    if (!_renderer) _renderer = GetComponent<Renderer>();
    if (!_renderer || !_renderer->sharedMaterial()) return;
    auto tex = _renderer->sharedMaterial()->mainTexture();
    // The height check guards the division below.
    if (!tex || tex->height() <= 0) return;
    Vector2 size{static_cast<float>(tex->width()) / static_cast<float>(tex->height()), 1};
    PlaceInFront(transform(), *cam, offset);
    if (m_AspectMode != AspectMode::FitInParent && m_AspectMode != AspectMode::EnvelopeParent) return;
    Vector2 parent = GetParentSize();
    Vector2 k{parent.x / size.x, parent.y / size.y};
    // With a 2:1 texture in a 20 by 8 view, k is (10, 8): fitting takes 8 and gives a scale of 16
    // by 8, enveloping takes 10 and gives 20 by 10.
    float s = m_AspectMode == AspectMode::FitInParent ? std::min(k.x, k.y) : std::max(k.x, k.y);
    transform().SetLocalScale({size.x * s, s, 0});
}

void CameraAspectRatioFitter::SetReferenceSize(Vector2 size) {
    if (size == _referenceSize) return;
    _referenceSize = size;
    SetDirty();
}

Vector2 CameraAspectRatioFitter::GetParentSize() const {
    // Values below 1 count as 1, which rules out dividing by zero.
    float ppm = static_cast<float>(std::max(1, _pixelPerMeter));
    return {static_cast<float>(Screen::width()) / ppm, static_cast<float>(Screen::height()) / ppm};
}

void CameraAspectRatioFitter::UpdateRect() {
    if (!cam || !cam->orthographic()) return;
    Vector2 parent = GetParentSize();
    float a = std::clamp(_referenceSize.x / _referenceSize.y, 0.001f, 1000.0f);
    // Half the screen's height in world units, so that one unit covers _pixelPerMeter pixels. This
    // is the final size in the modes that do not fit or envelope.
    float size = parent.y * 0.5f;
    if (m_AspectMode == AspectMode::FitInParent || m_AspectMode == AspectMode::EnvelopeParent) {
        Vector2 k{parent.x / _referenceSize.x, parent.y / _referenceSize.y};
        // A 1920 by 1080 screen at 100 pixels per metre is 19.2 by 10.8. For a 16 by 8 reference k
        // is (1.2, 1.35): fitting gives 5.4 / 1.2 = 4.5, a view 16 wide and 9 high, while
        // enveloping gives 5.4 / 1.35 = 4, a view exactly 8 high. The pixel density cancels out
        // here.
        size /= ((parent.y * a < parent.x) != (m_AspectMode == AspectMode::FitInParent)) ? k.x : k.y;
    }
    cam->orthographicSize = size;
}

}  // namespace rendering
