#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/economy/ITileView.h"
#include "game/interaction/ClickRouting.h"
#include "game/visuals/UpgradesBuild.h"
#include "ui/popups/UpgradeBuildPopup.h"
#include "ui/windows/WindowSignals.h"

namespace {

// A tile view whose camera arrives when the test says so.
class PendingZoomTileView : public engine::Component, public ITileView {
  public:
    std::shared_ptr<::TileModel> model = std::make_shared<::TileModel>();
    std::vector<std::function<void()>> zooms;
    std::shared_ptr<::TileModel> TileModel() override { return model; }
    // Keeps the callback instead of running it. A test makes the camera arrive by calling the
    // stored entry, and can do other things before that.
    void ZoomTo(std::function<void()> onAction) override { zooms.push_back(std::move(onAction)); }
};

class UpgradesBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // View, receiver and component share one object, so destroying the building takes all
        // three away together.
        auto* building = engine::GameObject::Create("Hotel");
        tileView = building->AddComponent<PendingZoomTileView>();
        receiver = building->AddComponent<ClickReceiver>();
        build = building->AddComponent<UpgradesBuild>();
        // The receiver and the signal are assigned before the first step, so the component finds
        // both when it starts.
        build->_clickReceiver = receiver;
        build->OpenWindowSignal = signal;
        signal->AddListener(&requests, [this](OpenWindowRequestPtr r) { requests.push_back(r); });
        engine.Step();
    }

    engine::Engine engine;
    engine::LogCapture log;
    std::shared_ptr<OpenWindowSignal> signal = std::make_shared<OpenWindowSignal>();
    std::vector<OpenWindowRequestPtr> requests;
    PendingZoomTileView* tileView = nullptr;
    ClickReceiver* receiver = nullptr;
    UpgradesBuild* build = nullptr;
};

TEST_F(UpgradesBuildTest, TapZoomsFirstAndOpensThePopupOnArrival) {
    receiver->Clicked();
    ASSERT_EQ(tileView->zooms.size(), 1u);
    EXPECT_TRUE(requests.empty());  // the camera is still on its way
    tileView->zooms[0]();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = *requests[0];
    ASSERT_TRUE(request.Type.has_value());
    EXPECT_EQ(*request.Type, std::type_index(typeid(UpgradeBuildPopup)));
    auto options = std::dynamic_pointer_cast<UpgradeBuildPopupOptions>(request.WindowOptions);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->TileModel, tileView->model);
    EXPECT_EQ(request.AnimationOptions, AnimationOptions::Instant);
    EXPECT_EQ(request.QueueOptions, QueueOptions::Force);
    EXPECT_FALSE(request.IsBlacklistEnabled);
}

TEST_F(UpgradesBuildTest, EveryTapIsANewRequest) {
    receiver->Clicked();
    receiver->Clicked();
    // Both taps came before any arrival, so two callbacks are waiting. Neither tap replaces the
    // other, and each gets a request object of its own.
    for (auto& arrive : tileView->zooms) arrive();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0], requests[1]);
}

TEST_F(UpgradesBuildTest, BuildingGoneBeforeTheCameraArrivesOpensNothing) {
    receiver->Clicked();
    // A copy, because the view that holds the list is destroyed along with the building.
    auto arrive = tileView->zooms.at(0);
    engine::Destroy(&build->gameObject());
    // Lets the destruction take effect before the callback runs. The callback must then notice
    // that its component is gone and send nothing.
    engine.Step();
    arrive();
    EXPECT_TRUE(requests.empty());
}

}  // namespace
