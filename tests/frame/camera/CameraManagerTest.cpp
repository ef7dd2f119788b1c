/*
 * Drives the camera manager against a live rig and checks what a caller can observe: where the rig
 * ends up, the orthographic size, the lock, and how often a callback runs. A request made on the
 * manager only sets targets on the position and zoom controllers; the engine steps that follow do
 * the moving, so most checks come after a run of frames. The scene test builds its own engine to
 * follow one manager through scene changes, and the installer test looks only at bindings and the
 * boot sequence.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CameraFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Snapshot.h"
#include "frame/camera/CameraManagerImpl.h"
#include "frame/camera/CameraManagerInstaller.h"
#include "frame/camera/NullCameraManager.h"
#include "ioc/CommandBinder.h"
#include "ioc/InjectionBinder.h"
#include "ioc/MediationBinder.h"
#include "kit/InjectCommand.h"

using namespace vorsk;

using engine::Vector3;

// Adds a manager to the camera rig. The engine belongs to the base fixture, so it outlives the
// manager even without the explicit reset.
class CameraManagerTest : public CameraRigTest {
  protected:
    void SetUp() override {
        // The rig has to exist first: the manager finds its controllers in the scene, and no scene
        // load follows here that would make it look again.
        CameraRigTest::SetUp();
        manager = std::make_unique<CameraManagerImpl>();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the manager is gone before input is reset.
        manager.reset();
        CameraRigTest::TearDown();
    }
    std::unique_ptr<CameraManagerImpl> manager;
};

TEST_F(CameraManagerTest, FocusFliesToThePointAndZoomThenCallsBackOnce) {
    ASSERT_EQ(manager->positionController(), position);
    ASSERT_EQ(manager->zoomController(), zoom);
    ASSERT_EQ(manager->Camera(), camera);
    int completed = 0;
    // The third argument asks for the lock. On the ground the target is 10 units away (8 and -6
    // from the origin), too far to reach in one step.
    manager->Focus({8, 26, -6}, 4, true, [&] { ++completed; });
    EXPECT_TRUE(manager->IsCameraLocked());
    EXPECT_TRUE(position->IsInputLocked());
    EXPECT_FALSE(position->IsInputSubscribed());  // the focus owns the rig until it arrives
    engine.Step();
    EXPECT_EQ(completed, 0);
    int frames = 0;
    // The frame limit turns a focus that never arrives into a failed assertion instead of an
    // endless loop.
    while (!completed && frames < 600) {
        engine.Step();
        ++frames;
    }
    ASSERT_EQ(completed, 1);
    // Arrived within 0.01 on the ground (the height of the point is dropped).
    EXPECT_LE(glm::length(Rig() - Vector3(8, 0, -6)), 0.01f);
    // Subscription and lock are separate: arrival subscribes the controller again, while the lock
    // stays on and still blocks the drag below.
    EXPECT_TRUE(position->IsInputSubscribed());
    // The callback waits for the rig, so the zoom gets extra frames to settle; they also show that
    // the callback does not run again.
    engine.RunFrames(120);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(camera->orthographicSize, 4, 0.001f);  // a focus zoom is not clamped by the pinch range...
    EXPECT_FALSE(zoom->IsFocusing());

    // ...and while locked the player cannot move the camera.
    Drag({640, 360}, {200, 0}, 2);
    // At size 4 a pixel is 2 * 4 / 720 = 0.011 units, so a drag that got through would shift the
    // rig by about 2.2 units, far beyond the tolerance.
    engine.RunFrames(10);
    EXPECT_LE(glm::length(Rig() - Vector3(8, 0, -6)), 0.01f);

    int restored = 0;
    // The lock goes at once, before the return flight has begun; only the callback waits for the
    // rig to be back.
    manager->UnfocusAndRestore([&] { ++restored; });
    EXPECT_FALSE(manager->IsCameraLocked());
    engine.RunFrames(300);
    EXPECT_EQ(restored, 1);
    EXPECT_LE(glm::length(Rig()), 0.01f);
    EXPECT_NEAR(camera->orthographicSize, 10, 0.001f);
}

TEST_F(CameraManagerTest, ZoomFocusOutsideThePinchRangeIsKept) {
    // The rig already stands on the target point, so only the zoom has any way to go. A null
    // callback is allowed.
    manager->Focus({0, 0, 0}, 30, false, nullptr);
    engine.RunFrames(300);
    EXPECT_NEAR(camera->orthographicSize, 30, 0.001f);
}

TEST_F(CameraManagerTest, ANewFocusDropsTheOldCallbackAndRestoreGoesToTheLatestSource) {
    int first = 0, second = 0;
    manager->Focus({10, 0, 0}, 8, false, [&] { ++first; });
    engine.RunFrames(300);
    ASSERT_EQ(first, 1);
    // Shares the counter with the finished focus, so a callback that survived being replaced would
    // raise first to 2.
    manager->Focus({-10, 0, 10}, 6, false, [&] { ++first; });
    // Three frames leave the rig between the two points, which makes the next source different
    // from both.
    engine.RunFrames(3);
    manager->Focus({0, 0, 10}, 5, false, [&] { ++second; });
    engine.RunFrames(300);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The source is where the latest focus began: a few frames on the way to (-10, 0, 10).
    Vector3 src = manager->SourcePosition();
    EXPECT_LT(src.x, 10.0f);
    EXPECT_GT(src.x, -10.0f);
    // Has to return to the interrupted position, not to (10, 0, 0) or to the origin where the
    // first focus began.
    manager->UnfocusAndRestore(nullptr);
    engine.RunFrames(300);
    EXPECT_LE(glm::length(Rig() - Vector3(src.x, 0, src.z)), 0.01f);
}

TEST_F(CameraManagerTest, FocusOnTheSpotCompletesAndCanChainAnotherFocus) {
    int done = 0;
    // The callback runs inside the outer Focus call and starts another one. The outer call must
    // not touch the focus state after calling back, or it would wipe out the chained target.
    manager->Focus({0, 0, 0}, 10, false, [&] {
        ++done;
        manager->Focus({5, 0, 0}, 10, false, [&] { ++done; });
    });
    EXPECT_EQ(done, 1);  // already there: at once
    // The chained target is 5 units off, so this focus is still under way when the outer call
    // returns.
    EXPECT_TRUE(position->IsFocusing());
    engine.RunFrames(300);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(position->IsFocusing());
    EXPECT_LE(glm::length(Rig() - Vector3(5, 0, 0)), 0.01f);
}

TEST_F(CameraManagerTest, TrackingFollowsTheObjectIgnoresTouchesAndRestoresOnStop) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform().SetPosition({3, 0, 3});
    // Tracking takes no lock argument: it locks the camera by itself.
    manager->TrackPosition(&walker->transform(), 7);
    EXPECT_TRUE(manager->IsCameraLocked());
    // 0.05 units a frame is 3 units/s at 60 frames a second. 200 frames are enough for the
    // catching-up from the origin to die away and leave the steady lag.
    for (int i = 0; i < 200; ++i) {
        walker->transform().SetPosition({3 + i * 0.05f, 0, 3});
        engine.Step();
    }
    // A critically damped follower of a steady 3 units/s trails it by 2 v / omega.
    EXPECT_NEAR(walker->transform().position().x - Rig().x, 2 * 3.0f / 11.0f, 0.01f);
    Drag({640, 360}, {300, 0}, 2);
    // The walker now stands still, so the lag shrinks to nothing.
    engine.RunFrames(100);
    EXPECT_NEAR(Rig().x, walker->transform().position().x, 0.01f);
    EXPECT_NEAR(camera->orthographicSize, 7, 0.001f);

    int restored = 0;
    manager->StopTrackPositionAndRestore([&] { ++restored; });
    // The target is dropped immediately; otherwise the rig would be drawn to the walker and the
    // starting point at once.
    EXPECT_FALSE(position->HasTarget());
    engine.RunFrames(300);
    EXPECT_EQ(restored, 1);
    EXPECT_LE(glm::length(Rig()), 0.01f);  // where tracking began
    EXPECT_NEAR(camera->orthographicSize, 10, 0.001f);
    EXPECT_FALSE(manager->IsCameraLocked());
    // Control is back with the player.
    Drag({640, 360}, {36, 0}, 2);
    // The finger covers 36 * 20 / 720 = 1 unit of ground at size 10. The rig moves against the
    // finger and has to travel past that distance.
    engine.RunFrames(300);
    EXPECT_LT(Rig().x, -3.0f);
}

TEST_F(CameraManagerTest, StopTrackPositionGivesControlBackWhereTheRigIs) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform().SetPosition({6, 0, 0});
    manager->TrackPosition(&walker->transform(), 10);
    engine.RunFrames(300);
    // Without the restore there is no return flight, so lock and subscription change within the
    // call.
    manager->StopTrackPosition();
    EXPECT_FALSE(manager->IsCameraLocked());
    EXPECT_TRUE(position->IsInputSubscribed());
    // Moves the old target away: a rig that still followed it would leave x = 6.
    walker->transform().SetPosition({-6, 0, 0});
    engine.RunFrames(100);
    EXPECT_NEAR(Rig().x, 6, 0.01f);
}

TEST_F(CameraManagerTest, SnapshotReportsTheRigAndTheOrthographicSize) {
    // No step runs before the snapshot, so the values must be read when it is collected.
    rig->transform().SetPosition({1, 0, 2});
    camera->orthographicSize = 12.5f;
    nlohmann::json snap = engine::Snapshot::Collect();
    ASSERT_TRUE(snap.contains("camera"));
    EXPECT_EQ(snap["camera"]["position"], nlohmann::json({1.0, 0.0, 2.0}));
    EXPECT_DOUBLE_EQ(snap["camera"]["zoom"].get<double>(), 12.5);
    // The camera section lives as long as the manager that reports it.
    manager.reset();
    EXPECT_FALSE(engine::Snapshot::Collect().contains("camera"));
}

TEST(CameraManagerSceneTest, FindsTheControllersOfEverySceneThatLoads) {
    engine::Engine engine;
    engine::Input::Install(engine);
    engine.scenes().SetBuildList({{"A", "A"}, {"B", "B"}});
    engine.scenes().SetLoader([](engine::Scene& scene, const std::string&) {
        // Scene 0 stays empty and scene 1 gets the rig, so loading them in turn makes the
        // controllers appear and vanish.
        if (scene.buildIndex() != 1) return;
        engine::GameObject::Create("CameraInput")->AddComponent<CameraInput>();
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        rig->AddComponent<PositionCameraController>();
        auto* camGo = engine::GameObject::Create("Camera", &rig->transform());
        camGo->AddComponent<engine::Camera>()->SetOrthographic(true);
        camGo->AddComponent<ZoomCameraController>();
    });
    engine.scenes().LoadScene(0);
    // One manager lives through all the loads below. Declared after the engine, it is destroyed
    // before it.
    CameraManagerImpl manager;
    EXPECT_EQ(manager.positionController(), nullptr);
    engine::LogCapture log;
    int called = 0;
    manager.Focus({1, 0, 1}, 5, true, [&] { ++called; });  // nothing to drive: completes at once
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Contains("no camera controllers"));

    engine.scenes().LoadScene(1);
    ASSERT_NE(manager.positionController(), nullptr);
    ASSERT_NE(manager.zoomController(), nullptr);
    EXPECT_EQ(manager.Camera(), engine::Camera::main());
    // Lets the new components start before a focus is set on them.
    engine.Step();
    manager.Focus({1, 0, 1}, 5, false, [&] { ++called; });
    engine.RunFrames(300);
    EXPECT_EQ(called, 2);

    engine.scenes().LoadScene(0);
    // The pointers must be cleared along with the scene, or they would refer to a rig that is
    // gone.
    EXPECT_EQ(manager.positionController(), nullptr);
}

TEST(CameraManagerInstallerTest, RebindsTheFallbackToTheServiceAndBootsIt) {
    engine::Engine engine;
    ioc::InjectionBinder binder;
    ioc::MediationBinder mediation(binder);
    ioc::CommandBinder commands(binder);
    // The fallback is bound first, so the installer has to replace an existing binding and not
    // merely add one.
    binder.Bind<ICameraManager>().To<NullCameraManager>().ToSingleton().CrossContext();
    auto* installer = engine::GameObject::Create("Camera")->AddComponent<CameraManagerInstaller>();
    installer->MapDependencies(binder, mediation, commands);
    auto service = binder.GetInstance<ICameraManager>();
    EXPECT_NE(dynamic_cast<CameraManagerImpl*>(service.get()), nullptr);
    // A second request yields the same object, so the new binding is still a singleton.
    EXPECT_EQ(binder.GetInstance<ICameraManager>(), service);
    EXPECT_TRUE(binder.IsCrossContext<ICameraManager>());
    const std::vector<CommandType>* boot = installer->BootSequenceCommands();
    ASSERT_NE(boot, nullptr);
    ASSERT_EQ(boot->size(), 1u);
    EXPECT_EQ(boot->front(), CommandType::Of<InjectCommand<ICameraManager>>());
}
