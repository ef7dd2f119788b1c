/*
 * Checks how the injection binder stores bindings, makes or reuses instances, fills marked fields
 * and tears down what a scope owned. The fixture gives each test a fresh binder, a log capture and
 * an event list. Service writes to that list through g_events from its PostConstruct and TearDown
 * hooks, so hook calls can be compared in order. A missing binding shows up as a null result or an
 * empty field, and for fields also as a logged error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ioc/InjectionBinder.h"

namespace {

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct FixedClock : IClock {
    int Now() const override { return 5; }
};
struct OtherClock : IClock {
    int Now() const override { return 9; }
};
struct IReader {
    virtual ~IReader() = default;
};
struct IWriter {
    virtual ~IWriter() = default;
};
// IReader and IWriter are separate bases, so pointers to them inside one Store hold different
// addresses. A test that compares instances has to cast both back to Store first.
struct Store : IReader, IWriter {};

// Null outside a running test, so the hooks check it before writing.
std::vector<std::string>* g_events = nullptr;

// seenInPostConstruct tells three outcomes apart: -1 if the hook did not run, -2 if clock was
// still empty, otherwise the clock's answer, which is 5 with FixedClock.
struct Service {
    ioc::Inject<IClock> clock{"clock"};
    int seenInPostConstruct = -1;
    void PostConstruct() {
        seenInPostConstruct = clock ? clock->Now() : -2;
        if (g_events) g_events->push_back("post");
    }
    void TearDown() {
        if (g_events) g_events->push_back("teardown");
    }
};

// The fields carry no names, so an error has to refer to them by position.
struct Unnamed {
    ioc::Inject<IClock> clock;
    ioc::Inject<IWriter> writer;
};

struct Named {
    ioc::Inject<IReader> reader{"reader"};
};

class InjectionBinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The unbound-field test expects this exact qualified name in its error text.
        engine::RegisterTypeName(typeid(IClock), "IClock", "Test.IClock");
        g_events = &events;
    }
    // events is declared after binder and so is destroyed before it. With g_events cleared, a
    // Service hook that runs that late skips the write instead of touching a dead vector.
    void TearDown() override { g_events = nullptr; }
    ioc::InjectionBinder binder;
    engine::LogCapture log;
    std::vector<std::string> events;
};

TEST_F(InjectionBinderTest, FactorySingletonAndValue) {
    binder.Bind<IClock>().To<FixedClock>();
    auto a = binder.GetInstance<IClock>();
    // a is still held while b is made, so the two addresses cannot match through reused memory.
    auto b = binder.GetInstance<IClock>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);  // a plain binding makes one per lookup
    EXPECT_EQ(a->Now(), 5);

    // Binding the same type again, without an Unbind, takes the place of the earlier binding.
    binder.Bind<IClock>().To<FixedClock>().ToSingleton();
    EXPECT_EQ(binder.GetInstance<IClock>(), binder.GetInstance<IClock>());

    auto given = std::make_shared<OtherClock>();
    binder.Bind<IClock>().ToValue(given);
    EXPECT_EQ(binder.GetInstance<IClock>().get(), given.get());
    // The name is that of the value handed over, not of the interface it is bound to.
    EXPECT_EQ(binder.BoundImplementationName<IClock>(), engine::QualifiedTypeNameOf(typeid(OtherClock)));
}

TEST_F(InjectionBinderTest, SeveralTypesShareOneSingleInstance) {
    binder.Bind<IReader, IWriter>().To<Store>().ToSingleton();
    auto r = binder.GetInstance<IReader>();
    auto w = binder.GetInstance<IWriter>();
    ASSERT_TRUE(r && w);
    EXPECT_EQ(dynamic_cast<Store*>(r.get()), dynamic_cast<Store*>(w.get()));
}

TEST_F(InjectionBinderTest, RebindReplacesAndKeysAreSeparate) {
    binder.Bind<IClock>().To<FixedClock>().ToSingleton();
    binder.Bind<IClock>("alt").To<OtherClock>();
    EXPECT_EQ(binder.GetInstance<IClock>()->Now(), 5);
    EXPECT_EQ(binder.GetInstance<IClock>("alt")->Now(), 9);
    binder.Rebind<IClock>().To<OtherClock>().ToSingleton();
    EXPECT_EQ(binder.GetInstance<IClock>()->Now(), 9);
    // Removes the binding without a key. The one under "alt" stays, and a lookup that finds no
    // binding returns null.
    binder.Unbind<IClock>();
    EXPECT_EQ(binder.GetInstance<IClock>(), nullptr);
    EXPECT_NE(binder.GetInstance<IClock>("alt"), nullptr);
}

TEST_F(InjectionBinderTest, MarkedFieldsAreInjectedBeforePostConstruct) {
    binder.Bind<IClock>().To<FixedClock>().ToSingleton();
    binder.Bind<Service>().ToSingleton();
    auto s = binder.GetInstance<Service>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clock.get(), binder.GetInstance<IClock>().get());
    // 5 shows that clock was filled before the hook ran; an empty field would have given -2.
    EXPECT_EQ(s->seenInPostConstruct, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"post"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(InjectionBinderTest, UnboundFieldIsAnErrorNamingClassFieldAndTypeAndStaysEmpty) {
    binder.Bind<IWriter>().To<Store>();
    // Create makes types that have no binding of their own and still injects their fields.
    auto u = binder.Create<Unnamed>();
    auto n = binder.Create<Named>();
    EXPECT_FALSE(u->clock);
    // writer comes after the unbound clock and is filled all the same, so one missing binding does
    // not end the injection.
    EXPECT_TRUE(u->writer);
    // Store implements IReader too, but here it was bound as IWriter alone.
    EXPECT_FALSE(n->reader);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    const std::string unnamed = engine::QualifiedTypeNameOf(typeid(Unnamed));
    EXPECT_EQ(errors[0], "[Injection] " + unnamed + ".#1: nothing is bound to Test.IClock");
    EXPECT_EQ(errors[1], "[Injection] " + engine::QualifiedTypeNameOf(typeid(Named)) +
                             ".reader: nothing is bound to " + engine::QualifiedTypeNameOf(typeid(IReader)));
}

TEST_F(InjectionBinderTest, ScopesSeeTheirOwnBindingsAndCrossContextOnes) {
    auto store = binder.store();
    int scopeA = 0, scopeB = 0;
    // Both binders share one store and are told apart by the addresses of the ints; the values are
    // both 0.
    ioc::InjectionBinder a(store, &scopeA), b(store, &scopeB);
    a.Bind<IClock>().To<FixedClock>().ToSingleton().CrossContext();
    a.Bind<IWriter>().To<Store>();  // local to a
    EXPECT_EQ(b.GetInstance<IClock>()->Now(), 5);
    EXPECT_EQ(b.GetInstance<IWriter>(), nullptr);
    EXPECT_NE(a.GetInstance<IWriter>(), nullptr);
    b.Bind<IClock>().To<OtherClock>();  // b's own binding shadows the shared one for b only
    EXPECT_EQ(b.GetInstance<IClock>()->Now(), 9);
    EXPECT_EQ(a.GetInstance<IClock>()->Now(), 5);
}

TEST_F(InjectionBinderTest, RemovingAScopeTearsDownItsSingleInstances) {
    auto store = binder.store();
    int scope = 0;
    {
        ioc::InjectionBinder a(store, &scope);
        a.Bind<IClock>().To<FixedClock>().ToSingleton().CrossContext();
        a.Bind<Service>().ToSingleton().CrossContext();
        a.Bind<Service>("never made").ToSingleton();
        // The fixture's binder lies outside the scope but shares the store, so it finds Service
        // through the cross-context binding.
        auto s = binder.GetInstance<Service>();
        ASSERT_TRUE(s);
        // Drops the "post" entry written when the instance was made.
        events.clear();
        a.RemoveScopeBindings();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"teardown"}));  // only the instance that was made
    // A cross-context binding goes with the scope that made it, so other binders lose it too.
    EXPECT_EQ(binder.GetInstance<IClock>(), nullptr);
}

// Made outside the container, injected later (as views and models are).
struct Loose : ioc::Injectable {
    // A plain member, which must not be counted among the inject fields.
    int before = 1;
    ioc::Inject<IClock> clock{"clock"};
    ioc::Inject<IWriter> writer{"writer"};
};
// Not an Injectable: its field must not end up in the list of a Loose made before it.
struct Bystander {
    ioc::Inject<IClock> clock{"clock"};
};

TEST_F(InjectionBinderTest, InjectableObjectsCollectTheirOwnFields) {
    binder.Bind<IClock>().To<FixedClock>().ToSingleton();
    auto loose = std::make_shared<Loose>();
    Bystander onTheStack;  // made afterwards, not part of the Injectable
    ASSERT_EQ(loose->injectFields().size(), 2u);
    binder.InjectInto(*loose);
    EXPECT_TRUE(loose->clock);
    // IWriter is unbound in this test, so this field stays empty and logs an error while clock
    // keeps its value.
    EXPECT_FALSE(loose->writer);
    EXPECT_FALSE(onTheStack.clock);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ".writer: nothing is bound to "));
    // Made by the container, an Injectable keeps its fields for a later injection too.
    auto made = binder.Create<Loose>();
    EXPECT_TRUE(made->clock);
    EXPECT_EQ(made->injectFields().size(), 2u);
}

struct Loop;
// Making one asks the binder for a Loop again while the first is still being made.
struct Loop {
    ioc::Inject<Loop> self;
};

TEST_F(InjectionBinderTest, SelfDependencyIsReportedNotRecursedForever) {
    binder.Bind<Loop>().ToSingleton();
    auto l = binder.GetInstance<Loop>();
    ASSERT_TRUE(l);
    // The cycle is cut at the field: the outer instance is returned with self left empty.
    EXPECT_FALSE(l->self);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "depends on itself"));
}

}  // namespace
