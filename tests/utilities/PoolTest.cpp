/*
 * Exercises a generic object pool and a pool of engine objects built from templates. In the
 * generic pool an object moves between a free list and an alive list: a request takes the last
 * free object or creates one, and a release puts it back or, when the free list is full, destroys
 * it. Items carry codes in order of creation, so a test can tell exactly which one it got. The
 * engine-object tests need a live engine, which their fixture supplies. Log captures are set up
 * before the calls whose warnings and errors they count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "utilities/ObjectPool.h"
#include "utilities/PropnodePool.h"

using namespace vorsk;

using namespace Brimvale::Utils;
using engine::LogLevel;

namespace {

struct Item {
    int code;
};
using ItemPtr = std::shared_ptr<Item>;

// A pool of plain items that records what it destroys.
struct ItemPool {
    int created = 0;
    std::vector<int> destroyed;
    // The callbacks capture this, so an ItemPool must stay where it was built: a copy's callbacks
    // would still update the original. The pool is declared last so that the counter and the list
    // exist before it and are destroyed after it.
    ObjectPool<ItemPtr> pool{[this] { return std::make_shared<Item>(Item{++created}); },
                             [this](const ItemPtr& i) { destroyed.push_back(i->code); },
                             [](const ItemPtr& i) { return i->code; }};
};

TEST(ObjectPoolTest, HandsOutTheLastFreedFirstAndCreatesWhenEmpty) {
    ItemPool p;
    p.pool.initialSize = 2;
    p.pool.Initialize();
    p.pool.Initialize();  // already initialised: nothing more
    EXPECT_EQ(p.created, 2);
    // Initialising made items 1 and 2, and the last one in is the first one out. Once both are
    // taken, the third call has to create item 3.
    ItemPtr a = p.pool.GetObject();
    EXPECT_EQ(a->code, 2);
    ItemPtr b = p.pool.GetObject();
    ItemPtr c = p.pool.GetObject();
    EXPECT_EQ(c->code, 3);
    p.pool.Release(b);
    EXPECT_EQ(p.pool.GetObject(), b);
    EXPECT_EQ(p.pool.GetAllActiveObjects().size(), 3u);
    // Items 1, 2 and 3 are all handed out here, so the two free objects counted below are newly
    // made.
    p.pool.Initialize(true);  // forced: populates again
    EXPECT_EQ(p.pool.pooledObjects().size(), 2u);
}

TEST(ObjectPoolTest, LimitDestroysReleasesBeyondMaxSize) {
    ItemPool p;
    p.pool.maxSize = 3;
    std::vector<ItemPtr> out;
    for (int i = 0; i < 4; ++i) out.push_back(p.pool.GetObject());
    // Items 1, 2 and 3 fill the three free places, so item 4 goes to the destroy callback. It
    // leaves the alive list as well.
    p.pool.Release(out);
    EXPECT_EQ(p.pool.pooledObjects().size(), 3u);
    EXPECT_EQ(p.destroyed, std::vector<int>{4});
    EXPECT_TRUE(p.pool.aliveObjects().empty());
    // Populating never goes past the limit either.
    p.pool.Populate(10);
    EXPECT_EQ(p.pool.pooledObjects().size(), 3u);
    p.pool.maxSize = 0;  // no limit
    p.pool.Populate(2);
    EXPECT_EQ(p.pool.pooledObjects().size(), 5u);
    p.pool.Populate(-1);
    EXPECT_EQ(p.pool.pooledObjects().size(), 5u);
}

TEST(ObjectPoolTest, DoubleReleaseAndForeignObjectsWarnAndChangeNothing) {
    engine::LogCapture log;
    ItemPool p;
    p.pool.name = "items";
    ItemPtr a = p.pool.GetObject();
    p.pool.Release(a);
    // The item is no longer alive at the second release, so the pool only warns. Pooling it again
    // would let one item be handed out twice.
    p.pool.Release(a);
    EXPECT_EQ(p.pool.pooledObjects().size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "Object 'object' could not be found in pool 'items'; it may have already been released."});

    log.Clear();
    // This item never came from the pool. It causes the one warning counted below and is neither
    // pooled nor destroyed.
    p.pool.Release(std::make_shared<Item>(Item{77}));
    p.pool.Release(ItemPtr{});  // a missing object is ignored without a word
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(p.pool.pooledObjects().size(), 1u);
    EXPECT_TRUE(p.destroyed.empty());
}

TEST(ObjectPoolTest, ReleaseAllDestroyAndPurge) {
    ItemPool p;
    std::vector<ItemPtr> out;
    for (int i = 0; i < 3; ++i) out.push_back(p.pool.GetObject());
    p.pool.ReleaseAll();
    EXPECT_EQ(p.pool.pooledObjects().size(), 3u);
    EXPECT_TRUE(p.pool.aliveObjects().empty());

    ItemPtr x = p.pool.GetObject();
    // A handed-out object can be destroyed directly; it leaves the alive list without joining the
    // two that are still free.
    p.pool.Destroy(x);
    EXPECT_EQ(p.destroyed, std::vector<int>{x->code});
    EXPECT_TRUE(p.pool.aliveObjects().empty());

    p.pool.GetObject();
    p.pool.Purge();
    EXPECT_EQ(p.destroyed.size(), 3u);  // x, the free one and the one handed out
    EXPECT_TRUE(p.pool.pooledObjects().empty());
    EXPECT_TRUE(p.pool.aliveObjects().empty());
}

TEST(ObjectPoolTest, MissingFreeObjectIsSkippedAndACreatorYieldingNothingGivesUp) {
    engine::LogCapture log;
    int calls = 0;
    // The creator succeeds on its first call only. The second request therefore logs a warning,
    // then an error, and returns null, so callers have to be ready for a null result.
    ObjectPool<ItemPtr> pool(
        [&]() -> ItemPtr { return ++calls == 1 ? std::make_shared<Item>(Item{1}) : nullptr; }, {},
        [](const ItemPtr& i) { return i->code; });
    pool.name = "flaky";
    EXPECT_EQ(pool.GetObject()->code, 1);
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Object in pool 'flaky' was null or destroyed; it may have been destroyed externally. "
                     "Attempting to retrieve a new object"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool 'flaky' could not create an object"));
}

TEST(ObjectPoolTest, UntypedReleaseChecksTheType) {
    engine::LogCapture log;
    ItemPool p;
    IPool& untyped = p.pool;
    auto any = untyped.GetAnyObject();
    // A value of the wrong type is refused with an error and nothing is pooled, while the value
    // from GetAnyObject goes back as a normal release.
    untyped.ReleaseAnyObject(std::string("not an item"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(p.pool.pooledObjects().empty());
    untyped.ReleaseAnyObject(any);
    EXPECT_EQ(p.pool.pooledObjects().size(), 1u);
}

struct Marker : engine::Component {
    std::string kind;
};
struct Other : engine::Component {};
// Registration is a side effect of initialising this constant.
const auto kMarkerType =
    engine::RegisterComponent<Marker>("PoolTestMarker", [](auto& f) { f.Field("kind", &Marker::kind); });

class PropnodePoolTest : public ::testing::Test {
  protected:
    PropnodePoolTest() {
        for (const char* name : {"Red", "Blue"}) {
            auto* go = engine::GameObject::Create(name);
            go->AddComponent<Marker>()->kind = name;
            templates.push_back(go);
        }
    }
    // As a member, the engine is already alive when the constructor body creates the template
    // objects.
    engine::Engine engine;
    std::vector<engine::GameObject*> templates;
    std::vector<PropnodeTemplate> Templates() const { return {templates.begin(), templates.end()}; }
};

TEST_F(PropnodePoolTest, StartsWithFiveInactiveObjectsFromTheTemplates) {
    PropnodePool pool("props", Templates());
    EXPECT_EQ(pool.name, "props");
    ASSERT_EQ(pool.pooledObjects().size(), 5u);
    for (const auto& obj : pool.pooledObjects()) {
        ASSERT_TRUE(obj);
        EXPECT_FALSE(obj->activeSelf());
        Marker* m = obj->GetComponent<Marker>();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->kind == "Red" || m->kind == "Blue");
        PooledObject* pooled = obj->GetComponent<PooledObject>();
        ASSERT_NE(pooled, nullptr);
        EXPECT_EQ(pooled->Pool(), &pool);
    }
}

TEST_F(PropnodePoolTest, HandsOutActiveObjectsAndTakesThemBack) {
    PropnodePool pool(Templates());
    Marker* marker = pool.GetObject<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_EQ(pool.GetObjectComponent<Marker>(engine::Ref<engine::GameObject>(&marker->gameObject())),
              marker);
    EXPECT_EQ(pool.GetObjectComponent<Other>(engine::Ref<engine::GameObject>(&marker->gameObject())),
              nullptr);

    // Releasing through the object's own component reaches the pool it came from, so the four free
    // objects become five again.
    marker->GetComponent<PooledObject>()->Release();
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_EQ(pool.pooledObjects().size(), 5u);
    EXPECT_TRUE(pool.aliveObjects().empty());
}

TEST_F(PropnodePoolTest, ObjectDestroyedWhileFreeIsReplaced) {
    engine::LogCapture log;
    PropnodePool pool("props", Templates());
    // The last free object is the next one due. GetObject finds it gone, warns once and takes the
    // one before it, so five free objects drop to three.
    engine.DestroyImmediate(pool.pooledObjects().back().get());
    auto obj = pool.GetObject();
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(pool.pooledObjects().size(), 3u);
}

TEST_F(PropnodePoolTest, PurgeDestroysEverythingAndObjectsOutliveTheirPool) {
    PooledObject* survivor = nullptr;
    {
        PropnodePool pool(Templates());
        auto kept = pool.GetObject();
        // The purge covers the object still handed out too; its handle is tested after one engine
        // step and is then false.
        pool.Purge();
        engine.Step();
        EXPECT_FALSE(kept);
        EXPECT_TRUE(pool.pooledObjects().empty());
        auto next = pool.GetObject();
        // This raw pointer is still usable after the block, because the pool's end leaves a
        // handed-out object in place and only clears its link to the pool.
        survivor = next->GetComponent<PooledObject>();
    }
    // The pool is gone: releasing is a no-op rather than a dangling call.
    EXPECT_EQ(survivor->Pool(), nullptr);
    survivor->Release();
    EXPECT_TRUE(survivor->gameObject().activeSelf());
}

}  // namespace
