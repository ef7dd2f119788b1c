/*
 * Pins down how the reactive streams deliver values and how subscriptions end. The tests push
 * values with OnNext or SetValue and compare what the observers recorded. A subscription ends when
 * its disposable is disposed, when the stream completes, or when the group or component it was
 * added to goes away. Letting the returned Disposable go out of use does not end it, and several
 * tests rely on that by ignoring the result of Subscribe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "rx/Rx.h"

using namespace engine;

namespace {

TEST(Subject, WhereSelectSubscribeAndDispose) {
    rx::Subject<int> numbers;
    std::vector<std::string> got;
    // Filtering comes before mapping, so of 1 to 5 only 2 and 4 reach Select and arrive as "n2"
    // and "n4".
    rx::Disposable sub = numbers.Where([](int v) { return v % 2 == 0; })
                             .Select([](int v) { return "n" + std::to_string(v); })
                             .Subscribe([&](const std::string& s) { got.push_back(s); });
    for (int i = 1; i <= 5; ++i) numbers.OnNext(i);
    EXPECT_EQ(got, (std::vector<std::string>{"n2", "n4"}));
    EXPECT_TRUE(numbers.HasObservers());
    sub.Dispose();
    sub.Dispose();  // twice is harmless
    numbers.OnNext(6);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_FALSE(numbers.HasObservers());
}

TEST(Subject, DisposingDuringDispatchAndSubscribingDuringDispatch) {
    rx::Subject<int> s;
    std::vector<std::string> log;
    rx::Disposable first;
    // The handler disposes its own subscription through the captured variable, so that variable is
    // declared before it is assigned. During OnNext(1) the "second" observer must still be served,
    // while the "late" one added in mid-dispatch must not see 1. OnNext(2) then reaches "second"
    // and "late", in that order.
    first = s.Subscribe([&](const int& v) {
        log.push_back("first " + std::to_string(v));
        first.Dispose();
        s.Subscribe([&](const int& w) { log.push_back("late " + std::to_string(w)); });
    });
    s.Subscribe([&](const int& v) { log.push_back("second " + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "second 2", "late 2"}));
}

TEST(Subject, CompletionEndsSubscriptions) {
    rx::Subject<int> s;
    int completed = 0, values = 0;
    // Skip(1) swallows the 1, the 2 is counted, and the 3 arrives after completion and is ignored,
    // so values ends at 1.
    s.AsObservable().Skip(1).Subscribe([&](const int&) { ++values; }, [&] { ++completed; });
    s.OnNext(1);
    s.OnNext(2);
    s.OnCompleted();
    s.OnNext(3);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(completed, 1);
    s.Subscribe([&](const int&) { ++values; }, [&] { ++completed; });  // late: completes at once
    EXPECT_EQ(completed, 2);
}

TEST(ReactiveProperty, SubscribeGetsTheCurrentValueThenOnlyChanges) {
    rx::ReactiveProperty<bool> complete(false);
    std::vector<bool> seen;
    // The subscription itself delivers the initial false. Setting false again is no change, the
    // first true is, the second is not, and the assignment of false is, which gives {false, true,
    // false}.
    auto d = complete.Subscribe([&](const bool& v) { seen.push_back(v); });
    complete.SetValue(false);
    complete.SetValue(true);
    complete.SetValue(true);
    complete = false;
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    // The value is already false, so a plain SetValue would stay silent; the forced form adds the
    // fourth entry.
    complete.SetValueAndForceNotify(false);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ReactiveProperty, ReadOnlyStreamOfTrueValuesMappedToAnOwner) {
    rx::ReactiveProperty<bool> flag(true);
    const rx::IReadOnlyReactiveProperty<bool>& readOnly = flag;
    int owner = 7;
    std::vector<int*> requests;
    // Each true becomes a pointer to the owner and each false is dropped. The flag starts true, so
    // there is one request at subscription and a second after it has gone false and true again.
    rx::Observable<int*> exits =
        readOnly.Where([](bool v) { return v; }).Select([&owner](bool) { return &owner; });
    auto d = exits.Subscribe([&](int* const& p) { requests.push_back(p); });
    EXPECT_EQ(requests.size(), 1u);  // true already at subscription
    flag.SetValue(false);
    flag.SetValue(true);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back(), &owner);
    EXPECT_EQ(readOnly.Value(), true);
}

TEST(ReactiveProperty, DistinctUntilChangedOnAStream) {
    rx::Subject<int> s;
    std::vector<int> got;
    // Values are compared with the previous one, not with everything seen so far, so the last 1
    // passes again after the 2.
    auto d = s.AsObservable().DistinctUntilChanged().Subscribe([&](const int& v) { got.push_back(v); });
    for (int v : {1, 1, 2, 2, 1}) s.OnNext(v);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 1}));
}

TEST(Observable, EmptyStreamNeverEmits) {
    rx::Observable<std::string> empty;
    bool called = false;
    // A default-constructed Observable has no source. Operators can still be chained on it, and
    // Subscribe hands back a disposable that is already disposed.
    auto d = empty.Where([](const std::string&) { return true; }).Subscribe([&](const std::string&) {
        called = true;
    });
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_FALSE(called);
}

TEST(CompositeDisposable, DisposesAllAndLateAdditions) {
    rx::Subject<int> s;
    int count = 0;
    rx::CompositeDisposable group;
    s.Subscribe([&](const int&) { ++count; }).AddTo(group);
    s.Subscribe([&](const int&) { ++count; }).AddTo(group);
    s.OnNext(0);
    EXPECT_EQ(count, 2);
    // Disposing the group ends both subscriptions and leaves the group disposed for good, which is
    // what the late addition below depends on.
    group.Dispose();
    s.OnNext(0);
    EXPECT_EQ(count, 2);
    s.Subscribe([&](const int&) { ++count; }).AddTo(group);  // disposed at once
    s.OnNext(0);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(s.HasObservers());
}

// Adds no behaviour; it serves as an owner whose lifetime subscriptions can be tied to.
class Listener : public Component {};

TEST(AddTo, DisposedWithTheComponentOrItsObject) {
    Engine engine;
    rx::Subject<int> s;
    int a = 0, b = 0, c = 0;
    GameObject* go = GameObject::Create("a");
    auto* first = go->AddComponent<Listener>();
    GameObject* other = GameObject::Create("b");
    auto* second = other->AddComponent<Listener>();
    auto* third = other->AddComponent<Listener>();
    s.Subscribe([&](const int&) { ++a; }).AddTo(*first);
    s.Subscribe([&](const int&) { ++b; }).AddTo(*second);
    s.Subscribe([&](const int&) { ++c; }).AddTo(*third);
    engine.Step();
    s.OnNext(0);
    // Immediate destruction ends the first subscription before the next OnNext, so a stays at 1
    // while b and c go on to 2.
    engine.DestroyImmediate(go);
    s.OnNext(0);  // the object's subscriptions went with it, at once
    EXPECT_EQ(a, 1);
    engine.Destroy(second);  // the component alone, at the end of this frame
    engine.Step();
    engine.Step();
    s.OnNext(0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);  // its neighbour keeps its subscription
    rx::Disposable late = s.Subscribe([&](const int&) { ++a; });
    // Destroy is deferred, so the third component can still be dereferenced in the next statement,
    // although its object is already marked as going.
    engine.Destroy(other);
    late.AddTo(*third);  // its object is already going: disposed at once
    EXPECT_TRUE(late.IsDisposed());
    engine.Step();
    EXPECT_FALSE(s.HasObservers());
}

}  // namespace
