#pragma once
// A camera: perspective or orthographic projection from its object's placement. It looks along
// its transform's forward (+z, left-handed); camera space has x right, y up, z forward.
// Screen points are pixels from the bottom-left corner; viewport points are 0..1 across the
// camera's pixel rect; the z of a projected point is its distance along the camera's forward.
#include "engine/core/Math.h"  // first: it selects GLM's left-handed mode

#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    // Serialised fields.
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;    // drawing order; higher draws later
    int cullingMask = -1;  // layers drawn, all by default
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }

    // Width over height: from the pixel rect unless set.
    float aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }

    // Part of the screen drawn to, as fractions of the screen (default the whole screen).
    Rect rect() const { return _rect; }
    void SetRect(Rect normalized) { _rect = normalized; }
    // The same in pixels.
    Rect pixelRect() const;
    void SetPixelRect(Rect pixels);
    int pixelWidth() const;
    int pixelHeight() const;

    // Camera space (x right, y up, z forward) from world space; scale of the object is ignored.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    // Clip space from camera space (x, y, z in -1..1 inside the frustum).
    Matrix4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `v.z` is the distance along the camera's forward.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane; z of the input is ignored.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    // Enabled cameras in creation order.
    static std::vector<Camera*> allCameras();
    // The same into a list the caller keeps, so a frame allocates nothing.
    static void AllCameras(std::vector<Camera*>& out);
    static constexpr const char* kMainCameraTag = "MainCamera";

  private:
    bool _orthographic = false;
    float _aspect = 0.0f;  // 0: follow the pixel rect
    Rect _rect{0, 0, 1, 1};
};

}  // namespace engine
