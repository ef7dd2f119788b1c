/*
 * Checks how a camera converts between world, viewport and screen coordinates, partly by round
 * trips over several setups and partly against positions worked out by hand. The remaining tests
 * cover the clip range of the projection, the aspect ratio and pixel rect, the choice of main
 * camera and the default values. The conversions depend on the static screen size, which SetUp
 * fixes at 1280 by 720, some tests change, and TearDown resets.
 */
#include "engine/core/Math.h"  // first: GLM's left-handed mode

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps) << math::ToString(a) << " vs " << math::ToString(b);
    EXPECT_NEAR(a.y, b.y, eps) << math::ToString(a) << " vs " << math::ToString(b);
    EXPECT_NEAR(a.z, b.z, eps) << math::ToString(a) << " vs " << math::ToString(b);
}

// Takes away the part of the offset that runs along the ray and measures what is left. The
// direction must have unit length. The result is the distance to the whole line, so a point behind
// the origin can also give 0.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::Reset(); }
    // The camera gets the MainCamera tag unless a test passes another, which matters to the tests
    // of Camera::main.
    Camera* Make(Vector3 position, Vector3 euler, bool ortho, std::string tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(std::move(tag));
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->SetOrthographic(ortho);
        return c;
    }
    Engine engine;
};

// One camera pose and screen size for the round trip. Both fov and size are set on each camera,
// but fov shapes only the perspective view and size only the orthographic one.
struct CameraSetup {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool ortho;
    float fov;
    float size;
    int width, height;
};

const CameraSetup kSetups[] = {
    {"perspective looking down at 45", {0, 10, -10}, {45, 0, 0}, false, 60, 5, 1280, 720},
    {"perspective yawed, narrow", {3, 2, 1}, {10, 120, 0}, false, 30, 5, 720, 1280},
    {"perspective rolled", {-5, 1, 4}, {0, -30, 20}, false, 90, 5, 800, 600},
    {"orthographic top-down", {0, 20, 0}, {90, 0, 0}, true, 60, 8, 1280, 720},
    {"orthographic tilted", {4, 6, -8}, {35, 45, 0}, true, 60, 3, 1024, 768},
};

// Offsets right, up and forward of the camera; the last lies behind it, one is off screen.
const Vector3 kOffsets[] = {{0, 0, 5},           {1, -0.5f, 3}, {-2, 1, 8},
                            {0.1f, 0.1f, 0.35f}, {30, -2, 6},   {1, 1, -3}};

TEST_F(CameraTest, WorldToScreenAndBackAlongTheRay) {
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Screen::SetSize(s.width, s.height);
        Camera* cam = Make(s.position, s.euler, s.ortho);
        cam->fieldOfView = s.fov;
        cam->orthographicSize = s.size;
        const Transform& t = cam->transform();
        for (Vector3 o : kOffsets) {
            // Building the point from the camera's own axes makes o.z its depth by construction,
            // whatever the rotation, so the expected z needs no matrix.
            Vector3 p = s.position + t.right() * o.x + t.up() * o.y + t.forward() * o.z;
            SCOPED_TRACE(math::ToString(p));
            Vector3 screen = cam->WorldToScreenPoint(p);
            Vector3 viewport = cam->WorldToViewportPoint(p);
            // z is the distance along the camera's forward.
            float along = o.z;
            EXPECT_NEAR(screen.z, along, kEps);
            EXPECT_NEAR(viewport.z, along, kEps);
            // With the near plane at 0.3 this skips only the offset at z = -3, for which just the
            // depth is checked. The one at 0.35 lies barely past the plane and goes through.
            if (along <= cam->nearClipPlane) continue;  // rays start at the near plane
            EXPECT_NEAR(screen.x, viewport.x * s.width, 0.01f);
            EXPECT_NEAR(screen.y, viewport.y * s.height, 0.01f);

            Ray ray = cam->ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, p), kEps);
            // The distance above is to an endless line, so this check is what rules out a ray
            // pointing the wrong way.
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);  // ahead of the ray
            // The z returned by the projection is the depth the inverse needs, so the result can
            // be passed back as it is.
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            ExpectNear(cam->ViewportToWorldPoint(viewport), p);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(ray.origin - s.position, cam->transform().forward()), cam->nearClipPlane,
                        kEps);
            if (s.ortho) ExpectNear(ray.direction, cam->transform().forward(), 1e-5f);
        }
        engine.DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportCornersAndCentre) {
    Screen::SetSize(200, 100);  // aspect 2
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false);
    cam->fieldOfView = 90;  // half height = distance
    struct Case {
        Vector3 viewport, world;
    };
    // At depth 1 the half height is 1 and the half width 2, and both grow with depth. Viewport (1,
    // 0) at depth 3 is the lower right corner: x = 2 * 3 = 6 and y = -1 * 3 = -3.
    const Case perspective[] = {{{0, 0, 1}, {-2, -1, 1}},
                                {{1, 1, 1}, {2, 1, 1}},
                                {{1, 0, 3}, {6, -3, 3}},
                                {{0.5f, 0.5f, 5}, {0, 0, 5}}};
    for (const Case& c : perspective) {
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    }
    // The pixel (200, 100) is the upper right corner of the screen, the same point as viewport (1,
    // 1).
    ExpectNear(cam->ScreenToWorldPoint({200, 100, 1}), {2, 1, 1});
    ExpectNear(cam->WorldToScreenPoint({-2, -1, 1}), {0, 0, 1});
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {0, 0, 1}, 1e-5f);

    cam->SetOrthographic(true);
    cam->orthographicSize = 5;
    // Here size 5 is the half height and the half width is 10, at every depth. A viewport x of
    // 0.25 gives (0.25 - 0.5) * 20 = -5.
    const Case ortho[] = {{{0, 0, 1}, {-10, -5, 1}}, {{1, 1, 7}, {10, 5, 7}}, {{0.25f, 0.5f, 2}, {-5, 0, 2}}};
    for (const Case& c : ortho) {
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = Make({0, 5, 0}, {0, 90, 0}, ortho);  // looking along +x
        EXPECT_LT(cam->WorldToViewportPoint({-3, 5, 0}).z, 0.0f);
        // Depth is measured along the view direction only, so the sideways offset of 1 in z does
        // not change the -3.
        EXPECT_NEAR(cam->WorldToScreenPoint({-3, 5, 1}).z, -3.0f, kEps);
        EXPECT_NEAR(cam->WorldToScreenPoint({4, 5, 0}).z, 4.0f, kEps);
        // The point lies straight ahead, so it lands in the middle of the 1280 by 720 screen.
        ExpectNear(cam->WorldToScreenPoint({4, 5, 0}), {640, 360, 4});
        engine.DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
    for (bool ortho : {false, true}) {
        Camera* cam = Make({0, 0, 0}, {0, 0, 0}, ortho);
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 100;
        Matrix4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        // Both points lie on the view axis, one on each clip plane. Depth runs from -1 to 1 after
        // the divide by w, which the perspective case needs.
        Vector4 n = vp * Vector4(0, 0, 0.5f, 1), f = vp * Vector4(0, 0, 100, 1);
        EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
        EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
        engine.DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, AspectAndPixelRect) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    Screen::SetSize(600, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.75f);
    // The rect is in fractions of the screen: on 600 by 800 pixels it starts at x = 300 and is 300
    // wide. The aspect then follows the rect and no longer the whole screen.
    cam->SetRect({0.5f, 0, 0.5f, 1});  // the right half
    EXPECT_EQ(cam->pixelRect(), (Rect{300, 0, 300, 800}));
    EXPECT_FLOAT_EQ(cam->aspect(), 300.0f / 800.0f);
    // Screen points are relative to the whole screen; the centre ray goes through the rect's centre.
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction,
               cam->ScreenPointToRay({450, 400, 0}).direction);
    // A value set by hand overrides the one derived from the rect until ResetAspect.
    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 300.0f / 800.0f);
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndSkipsDisabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({0, 0, 0}, {0, 0, 0}, false, "Untagged");
    EXPECT_EQ(Camera::main(), a);  // the first enabled one when none is tagged
    Camera* b = Make({0, 0, 0}, {0, 0, 0}, false, "MainCamera");
    // The tag wins over creation order, since a was made first.
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // Enabled again first, so that the inactive object alone is what rules b out in the next
    // checks.
    b->SetEnabled(true);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
    b->gameObject().SetActive(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, b}));
    Destroy(&b->gameObject());
    // The step lets the requested destruction take effect before the lists are checked.
    engine.Step();
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
}

TEST_F(CameraTest, DefaultsAreTheEngineOnes) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_FALSE(cam->orthographic());
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_EQ(cam->orthographicSize, 5.0f);
    // The round trip test leans on this value: its closest offset, at depth 0.35, has to lie in
    // front of the near plane.
    EXPECT_EQ(cam->nearClipPlane, 0.3f);
    EXPECT_EQ(cam->farClipPlane, 1000.0f);
}

}  // namespace
