/*
 * Keeps a list of the existing cameras and converts points between world, viewport and screen.
 * Construction and destruction maintain the list, and whether a camera is enabled is checked when
 * the list is read. World points pass through the view and projection matrices to the viewport,
 * then through the pixel rect to the screen. The way back works from the field of view or
 * orthographic size instead of inverting the projection. Matrices are computed on each call, so
 * there is no cache to invalidate.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
    // Built on first use, so a camera created during static initialisation finds it ready.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
}

// A tagged camera wins even when untagged ones were created earlier; `first` is only the fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag() == kMainCameraTag) return c;
        if (!first) first = c;
    }
    return first;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect{_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

// Only fractions are kept, so the rect follows later screen resizes: 960 of 1920 pixels is stored
// as 0.5 and reads back as 640 on a screen 1280 wide.
void Camera::SetPixelRect(Rect pixels) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    _rect = Rect{pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (_aspect > 0.0f) return _aspect;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4 Camera::projectionMatrix() const {
    float a = aspect();
    if (_orthographic) {
        float h = orthographicSize, w = orthographicSize * a;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// In perspective, w is the distance along forward. Behind the camera it is negative and mirrors x
// and y, so callers must check the returned z before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 cam = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * cam;
    // A point on the camera's plane has no projection; keep it finite.
    float w = clip.w;
    if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    return Vector3{clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return Vector3{r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return Vector3{r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f,
                   s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH, halfW;
    if (_orthographic) {
        halfH = orthographicSize;
    } else {
        // The view grows with distance: at 60 degrees and z = 10, halfH is tan(30°) * 10, about
        // 5.77.
        halfH = std::tan(fieldOfView * 0.5f * math::kDeg2Rad) * v.z;
    }
    halfW = halfH * aspect();
    Vector4 cam{(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z, 1.0f};
    return Vector3(cameraToWorldMatrix() * cam);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Distances along the ray count from the near plane, not from the camera. With a near plane of 0
// in perspective, onNear is the camera's own position and dir has no length, hence the fallback to
// forward.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 dir = _orthographic ? transform().forward() : onNear - transform().position();
    float len = glm::length(dir);
    return Ray{onNear, len > 0 ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
