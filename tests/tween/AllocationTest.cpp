// Running tweens must not allocate per frame: the tween objects are pooled and advancing them
// only writes values. Counts every allocation of this test binary through operator new.
#include <gtest/gtest.h>

#include "tests/support/CountingNew.h"

#include <vector>

#include "engine/core/Engine.h"
#include "tween/Shortcuts.h"
#include "tween/Tween.h"

namespace {

using namespace engine;

long AllocationsOver(Engine& engine, int frames) {
    return test::AllocationsDuring([&] { engine.RunFrames(frames); });
}

TEST(TweenAllocation, SteadyStateFramesAllocateNothingMoreThanTheEngine) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) objects.push_back(GameObject::Create("o"));
    engine.RunFrames(2);
    const long baseline = AllocationsOver(engine, 120);

    std::vector<float> values(200, 0.0f);
    for (int i = 0; i < 200; ++i) {
        Transform& t = objects[i]->transform();
        tween::Move(t, {1, 2, 3}, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
        float* v = &values[i];
        tween::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f)
            .SetLoops(-1)
            .SetEase(tween::Ease::OutBack)
            .OnUpdate([] {});
        tween::Sequence s = tween::Sequence::Create();
        s.Append(tween::ScaleY(t, 2.0f, 0.2f))
            .AppendCallback([] {})
            .Append(tween::PunchScale(t, {0, 1, 0}, 0.2f));
        s.SetLoops(-1, tween::LoopType::Yoyo);
    }
    engine.RunFrames(2);  // every tween has started
    EXPECT_EQ(AllocationsOver(engine, 120), baseline);
}

}  // namespace
