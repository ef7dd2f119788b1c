/*
 * Checks that a tap, given as an id, reaches the one receiver registered under it. The receivers
 * count their clicks, so the test can follow who holds id 10 as it is taken, contested, freed and
 * taken again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/economy/InteractionManager.h"

using namespace vorsk;

namespace {

struct Receiver : IClickReceiver {
    explicit Receiver(int id) : id(id) {}
    int Id() const override { return id; }
    void Clicked() override { ++clicks; }
    int id;
    int clicks = 0;
};

TEST(InteractionManagerTest, RoutesATapToTheReceiverOfThatVolume) {
    engine::LogCapture log;
    InteractionManager manager;
    Receiver hotel(10), reactor(11), impostor(10);
    manager.Register(hotel);
    manager.Register(reactor);
    manager.Register(impostor);  // the id is taken: an error, the first keeps it
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Key: 10"));
    EXPECT_EQ(manager.count(), 2u);

    manager.Invoke(10);
    manager.Invoke(10);
    manager.Invoke(99);  // nothing registered there
    EXPECT_EQ(hotel.clicks, 2);
    EXPECT_EQ(reactor.clicks, 0);
    EXPECT_EQ(impostor.clicks, 0);

    // Removal goes by the receiver and not just its id; otherwise the impostor would unregister
    // the hotel, which shares id 10.
    manager.Remove(impostor);  // does not hold the id
    EXPECT_EQ(manager.Find(10), &hotel);
    manager.Remove(hotel);
    manager.Invoke(10);
    EXPECT_EQ(hotel.clicks, 2);
    EXPECT_EQ(manager.Find(10), nullptr);
    // Once its holder is gone, the same id can be registered again.
    manager.Register(impostor);
    manager.Invoke(10);
    EXPECT_EQ(impostor.clicks, 1);
}

}  // namespace
