/*
 * Measures the targets as a box on the camera's view plane, computes the view that holds it, and
 * applies the result. Fit gathers the box, FitView does the pure arithmetic, and then the aspect
 * fitter, the rig and the zoom controller are updated in that order, because the zoom limits
 * depend on the size the fitter produced. Start runs it once and LateUpdate repeats it when the
 * screen or safe area differs from the last attempt.
 */
#include "frame/camera/StartViewFitter.h"

#include <algorithm>
#include <functional>

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "rendering/screen/SafeArea.h"

namespace vorsk {

using engine::Vector2;
using engine::Vector3;

// Example: an 8 x 4 box, a 1000 x 2000 screen, a safe area of 1000 x 1800 at the origin and share
// 0.8 give a reference size of 10 x 5.56. Width decides: 10 * 2000 / 1000 * 0.5 = 10 as
// orthographic size, so 0.01 units per pixel. The safe centre lies 100 pixels low, so the shift is
// the box centre plus 1 unit up.
ViewFit FitView(Vector2 boxMin, Vector2 boxMax, Vector2 screen, engine::Rect safe, float share) {
    ViewFit fit;
    if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, screen.x, screen.y};
    // The lower bounds on share and box size keep the divisor above zero and give a single point a
    // usable extent.
    share = std::clamp(share, 0.05f, 1.0f);
    const Vector2 box{std::max(boxMax.x - boxMin.x, 0.01f), std::max(boxMax.y - boxMin.y, 0.01f)};
    // The box spans `share` of the safe area: the whole screen's worth of world around it.
    fit.referenceSize = {box.x * screen.x / (share * safe.width), box.y * screen.y / (share * safe.height)};
    fit.orthographicSize = std::max(fit.referenceSize.x * screen.y / screen.x, fit.referenceSize.y) * 0.5f;
    // The box's centre goes to the safe area's centre, not the screen's.
    const float unitsPerPixel = 2 * fit.orthographicSize / screen.y;
    const Vector2 offCentre{safe.x + safe.width * 0.5f - screen.x * 0.5f,
                            safe.y + safe.height * 0.5f - screen.y * 0.5f};
    fit.shift = (boxMin + boxMax) * 0.5f - offCentre * unitsPerPixel;
    return fit;
}

void StartViewFitter::Start() {
    Fit();
}

void StartViewFitter::LateUpdate() {
    const Vector2 screen{static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height())};
    if (screen != _screen || rendering::SafeArea::Current() != _safeArea) Fit();
}

bool StartViewFitter::Fit() {
    // Stored before the checks below, so a failed fit is not retried by LateUpdate until one of
    // the two changes.
    _screen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    _safeArea = rendering::SafeArea::Current();
    rendering::CameraAspectRatioFitter* aspect = fitter.get();
    engine::Camera* cam = aspect ? aspect->cam.get() : nullptr;
    if (!cam || !cam->orthographic() || _screen.x <= 0 || _screen.y <= 0) return false;
    const engine::Transform& view = cam->transform();
    const Vector3 origin = view.position(), right = view.right(), up = view.up();
    // Starts inverted, so the first point sets both ends and a box with no points is recognisable
    // afterwards.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto add = [&](Vector3 p) {
        const Vector2 q{glm::dot(p - origin, right), glm::dot(p - origin, up)};
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    };
    auto addBox = [&](Vector3 a, Vector3 b) {
        // The bits of i pick the corner: 5 takes b.x, a.y, b.z. All eight are projected because a
        // tilted camera can have any of them as its extreme.
        for (int i = 0; i < 8; ++i) add({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
    };
    std::function<void(engine::Transform&)> gather = [&](engine::Transform& t) {
        // An inactive object leaves out its whole subtree.
        if (!t.gameObject().activeInHierarchy()) return;
        const Vector3 p = t.position(), pad{targetPadding, 0, targetPadding};
        addBox(p - pad, p + pad + Vector3(0, targetHeight, 0));
        if (auto* r = t.gameObject().GetComponent<engine::Renderer>(); r && r->enabled()) {
            const engine::Bounds b = r->bounds();
            addBox(b.min(), b.max());
        }
        for (engine::Transform* child : t.children()) gather(*child);
    };
    for (const auto& target : targets)
        if (engine::Transform* t = target.get()) gather(*t);
    // Still inverted: no active target contributed a point.
    if (lo.x > hi.x) return false;

    const ViewFit fit = FitView(lo, hi, _screen, _safeArea, viewShare);
    // The camera's own fitter sets the size: "fit in parent" shows the whole reference area.
    aspect->SetAspectMode(rendering::AspectMode::FitInParent);
    aspect->SetReferenceSize(fit.referenceSize);
    aspect->UpdateRect();
    // Read back after UpdateRect, so it holds the size the camera really has.
    _fittedSize = cam->orthographicSize;

    // The rig slides on the ground: solve for the ground move whose right and up parts are the shift.
    engine::Transform& rig = positionController ? positionController->transform() : *view.parent();
    // Two equations in x and z, solved by Cramer's rule. With right (1, 0, 0), up (0, 0.87, 0.5)
    // and shift (1, 2), det is 0.5 and the move is (1, 0, 4). A det near zero means sliding on the
    // ground cannot produce the shift, so the rig stays put.
    const float det = right.x * up.z - right.z * up.x;
    Vector3 move{0, 0, 0};
    if (std::abs(det) > 1e-4f)
        move = {(fit.shift.x * up.z - fit.shift.y * right.z) / det, 0,
                (right.x * fit.shift.y - up.x * fit.shift.x) / det};
    if (PositionCameraController* position = positionController.get())
        position->JumpTo(rig.position() + move);
    else
        rig.SetPosition(rig.position() + move);
    // With the default factors, a fitted size of 10 allows zooming from 3.5 to 12.
    if (ZoomCameraController* zoom = zoomController.get())
        zoom->FitTo(_fittedSize, _fittedSize * zoomInLimit, _fittedSize * zoomOutLimit);
    return true;
}

namespace {
const auto regFitter = engine::RegisterComponent<StartViewFitter>("StartViewFitter", [](auto& f) {
    f.Field("targets", &StartViewFitter::targets);
    f.Field("fitter", &StartViewFitter::fitter);
    f.Field("positionController", &StartViewFitter::positionController);
    f.Field("zoomController", &StartViewFitter::zoomController);
    f.Field("viewShare", &StartViewFitter::viewShare);
    f.Field("targetPadding", &StartViewFitter::targetPadding);
    f.Field("targetHeight", &StartViewFitter::targetHeight);
    f.Field("zoomInLimit", &StartViewFitter::zoomInLimit);
    f.Field("zoomOutLimit", &StartViewFitter::zoomOutLimit);
});
}  // namespace

}  // namespace vorsk
