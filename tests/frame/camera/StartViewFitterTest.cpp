#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "frame/camera/StartViewFitter.h"
#include "rendering/screen/ScaleRelativeToCamera.h"

namespace {

TEST(FitViewTest, TheBoxFillsItsShareOfTheSafeAreaAroundItsCentre) {
    struct Case {
        const char* what;
        engine::Vector2 lo, hi, screen;
        engine::Rect safe;
        float size;             // orthographic size
        engine::Vector2 shift;  // camera move on its right and up axes
    };
    const Case cases[] = {
        // 16 x 9 units into 80 % of a 1280 x 720 screen: the width limits, 11.25 units high.
        {"landscape, wide box", {-8, -4.5f}, {8, 4.5f}, {1280, 720}, {0, 0, 1280, 720}, 5.625f, {0, 0}},
        // A tall box on the same screen: the height limits, 10 / 0.8 = 12.5 units high.
        {"landscape, tall box", {0, 0}, {4, 10}, {1280, 720}, {0, 0, 1280, 720}, 6.25f, {2, 5}},
        // Portrait: 16 units across 80 % of 720 px; 1280 px high is 16 / 0.8 * 1280 / 720 units.
        {"portrait, wide box", {-8, -1}, {8, 1}, {720, 1280}, {0, 0, 720, 1280}, 17.777779f, {0, 0}},
        // A notch takes 200 px off the top: the safe area is 1080 high, centred 100 px down.
        {"portrait, notch",
         {-1, -8},
         {1, 8},
         {720, 1280},
         {0, 0, 720, 1080},
         11.851852f,
         {0, 100 * 2 * 11.851852f / 1280}},
        // Corners off a landscape phone's sides: 2250 of 2532 px wide, offset 141 px to the right.
        {"landscape, side cut-outs",
         {-20, -2},
         {20, 2},
         {2532, 1170},
         {141, 0, 2250, 1170},
         12.999999f,
         {0, 0}},
    };
    for (const Case& c : cases) {
        const ViewFit fit = FitView(c.lo, c.hi, c.screen, c.safe, 0.8f);
        EXPECT_NEAR(fit.orthographicSize, c.size, 1e-3f) << c.what;
        EXPECT_NEAR(fit.shift.x, c.shift.x, 1e-3f) << c.what;
        EXPECT_NEAR(fit.shift.y, c.shift.y, 1e-3f) << c.what;
        // What the camera's fitter is given shows the same view in "fit in parent".
        const float a = c.screen.x / c.screen.y;
        EXPECT_NEAR(std::max(fit.referenceSize.x / a, fit.referenceSize.y) * 0.5f, fit.orthographicSize,
                    1e-3f)
            << c.what;
        // The box is inside the safe area's central 80 %, touching it on one axis.
        const float ppu = c.screen.y / (2 * fit.orthographicSize);
        EXPECT_LE((c.hi.x - c.lo.x) * ppu, 0.8f * c.safe.width + 0.01f) << c.what;
        EXPECT_LE((c.hi.y - c.lo.y) * ppu, 0.8f * c.safe.height + 0.01f) << c.what;
    }
}

class StartViewFitterTest : public CameraRigTest {
  protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        aspect = camera->gameObject().AddComponent<rendering::CameraAspectRatioFitter>();
        aspect->cam = camera;
        for (float x : {-30.0f, 30.0f}) {
            engine::GameObject* target = engine::GameObject::Create("Target");
            target->transform().SetPosition({x, 0, 10});
            targets.push_back(target);
        }
        fitter = rig->AddComponent<StartViewFitter>();
        for (auto* t : targets) fitter->targets.emplace_back(&t->transform());
        fitter->fitter = aspect;
        fitter->positionController = position;
        fitter->zoomController = zoom;
        engine.Step();
    }
    // Screen points of the targets.
    std::vector<engine::Vector3> Points() const {
        std::vector<engine::Vector3> out;
        for (auto* t : targets) out.push_back(camera->WorldToScreenPoint(t->transform().position()));
        return out;
    }
    rendering::CameraAspectRatioFitter* aspect = nullptr;
    StartViewFitter* fitter = nullptr;
    std::vector<engine::GameObject*> targets;
};

TEST_F(StartViewFitterTest, FittedSizeIsTheZoomTargetAndScalesItsLimitsAndARotationRefits) {
    auto checkOnScreen = [&](const char* what) {
        const engine::Rect safe = engine::Screen::safeArea();
        for (const engine::Vector3& p : Points()) {
            EXPECT_GE(p.x, safe.x + 0.1f * safe.width - 1) << what;
            EXPECT_LE(p.x, safe.x + 0.9f * safe.width + 1) << what;
            EXPECT_GE(p.y, safe.y + 0.1f * safe.height - 1) << what;
            EXPECT_LE(p.y, safe.y + 0.9f * safe.height + 1) << what;
        }
    };
    const float landscape = fitter->FittedSize();
    ASSERT_GT(landscape, 0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, landscape);
    EXPECT_FLOAT_EQ(zoom->TargetZoom(), landscape);
    EXPECT_NEAR(zoom->_zoomOutMinMax.maxValue, 1.2f * landscape, 1e-4f);
    EXPECT_LT(zoom->_zoomOutMinMax.minValue, landscape);
    checkOnScreen("landscape");
    // The rig holds the start view: it does not drift back.
    for (int i = 0; i < 30; ++i) engine.Step();
    checkOnScreen("landscape, later");

    // A pinch out stops at 1.2 x the fitted size.
    zoom->OnPanZoom(-100);
    EXPECT_NEAR(zoom->TargetZoom(), 1.2f * landscape, 1e-4f);

    // Turned to portrait with a notch: the same targets need a larger view, fitted on the next frame.
    engine::Screen::SetSize(720, 1280);
    engine::Screen::SetSafeArea({0, 0, 720, 1180});
    engine.Step();
    EXPECT_GT(fitter->FittedSize(), landscape);
    EXPECT_FLOAT_EQ(zoom->TargetZoom(), fitter->FittedSize());
    checkOnScreen("portrait");
    engine::Screen::Reset();
}

}  // namespace
