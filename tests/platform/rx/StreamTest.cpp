/*
 * Checks the rx streams: subjects, operators, reactive properties, engine signals turned into
 * streams, and groups of subscriptions. A test typically subscribes lambdas that append to local
 * variables, pushes values by hand and compares what arrived. Much of it concerns lifetime:
 * handles disposed during a dispatch, handles that outlive their source, and operators that let go
 * of the source when they are done. Observer counts show whether a subscription was really removed
 * and not merely silenced.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/rx/Rx.h"

using engine::Engine;
using engine::GameObject;

TEST(RxSubject, DeliversInSubscriptionOrder) {
    rx::Subject<int> s;
    std::vector<std::string> log;
    s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

// A subscriber removed during a dispatch still gets that value; one added during it gets the next.
TEST(RxSubject, DispatchFollowsTheSnapshotRule) {
    rx::Subject<int> s;
    std::vector<std::string> log;
    // Declared before the first subscriber, whose lambda captures both by reference and uses them
    // once value 1 arrives.
    rx::Subscription second, late;
    rx::Subscription first = s.Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            second.Dispose();
            late = s.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
        }
    });
    second = s.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
    // Value 1 goes to the two subscribers present when the send began, so "second1" still appears
    // after its disposal and "late1" does not. Value 2 goes to "first" and "late".
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1", "first2", "late2"}));
    EXPECT_TRUE(second.IsDisposed());
    EXPECT_EQ(s.ObserverCount(), 2u);
}

TEST(RxSubject, DisposingItselfDuringDispatchIsSafe) {
    rx::Subject<int> s;
    int calls = 0, other = 0;
    // Needs to exist before the Subscribe call, because the handler disposes its own handle
    // through this variable.
    rx::Subscription self;
    self = s.Subscribe([&](int) {
        ++calls;
        self.Dispose();
        self.Dispose();  // twice is harmless
    });
    s.Subscribe([&](int) { ++other; });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 2);
    // The count of 1 is the other subscriber; the one that disposed itself is gone.
    EXPECT_EQ(s.ObserverCount(), 1u);
}

TEST(RxSubject, ThrowingSubscriberIsReportedAndTheOthersStillRun) {
    rx::Subject<int> s;
    std::vector<int> got;
    s.Subscribe([](int) { throw std::runtime_error("boom"); });
    s.Subscribe([&](int v) { got.push_back(v); });
    testing::internal::CaptureStderr();
    // The throwing subscriber comes first, so the second one receives 7 and 8 only if the
    // exception is caught for each subscriber separately.
    s.OnNext(7);
    s.OnNext(8);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, (std::vector<int>{7, 8}));
    EXPECT_NE(err.find("boom"), std::string::npos);
}

TEST(RxSubject, CompletionEndsEveryoneAndLateSubscribersCompleteAtOnce) {
    rx::Subject<int> s;
    int values = 0, completions = 0;
    s.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    s.OnCompleted();
    // A value sent after completion is ignored, so the value count stays 0.
    s.OnNext(1);
    // Completes inside the Subscribe call and is not kept as an observer. The two completions are
    // one from each subscriber.
    s.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    EXPECT_EQ(values, 0);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(s.HasObservers());
}

TEST(RxSubject, SubscriptionOutlivingTheSubjectDisposesHarmlessly) {
    rx::Subscription sub;
    {
        rx::Subject<int> s;
        sub = s.Subscribe([](int) {});
    }
    // The subject is already destroyed here, so the handle must not reach back into it.
    sub.Dispose();
    EXPECT_TRUE(sub.IsDisposed());
}

TEST(RxOperators, WhereSelectSkipTakeCompose) {
    rx::Subject<int> s;
    std::vector<std::string> got;
    bool done = false;
    s.AsObservable()
        .Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return "n" + std::to_string(v); })
        .Skip(1)
        .Take(2)
        .Subscribe([&](const std::string& v) { got.push_back(v); }, [&] { done = true; });
    // The even values become n2, n4, n6, n8 and n10. Skip drops n2, and Take passes n4 and n6,
    // then completes and unsubscribes while the loop is still sending.
    for (int i = 1; i <= 10; ++i) s.OnNext(i);
    EXPECT_EQ(got, (std::vector<std::string>{"n4", "n6"}));
    EXPECT_TRUE(done);
    EXPECT_EQ(s.ObserverCount(), 0u);  // Take let go of the source
}

TEST(RxOperators, FirstTakesOneValueAndDisposingBeforeStopsIt) {
    rx::Subject<int> s;
    std::vector<int> got;
    s.AsObservable().First().Subscribe([&](int v) { got.push_back(v); });
    // Adds 100 so that a value that slipped through after disposal would show up as 105 beside the
    // 5.
    rx::Subscription cancelled = s.AsObservable().First().Subscribe([&](int v) { got.push_back(100 + v); });
    cancelled.Dispose();
    s.OnNext(5);
    s.OnNext(6);
    EXPECT_EQ(got, (std::vector<int>{5}));
    EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST(RxOperators, DroppingTheHandleKeepsTheSubscription) {
    rx::Subject<int> s;
    int got = 0;
    { (void)s.AsObservable().Take(3).Subscribe([&](int) { ++got; }); }
    for (int i = 0; i < 5; ++i) s.OnNext(i);
    // Destroying the handle does not end the subscription; Take does, after three of the five
    // values.
    EXPECT_EQ(got, 3);
}

TEST(RxOperators, WhenAllWaitsForEverySourceToComplete) {
    rx::Subject<int> a, b;
    int fired = 0;
    rx::WhenAll(std::vector<rx::Observable<int>>{a.AsObservable(), b.AsObservable()}).Subscribe([&] { ++fired; });
    // A value alone does not count as done. WhenAll fires once the last source completes, not per
    // source.
    a.OnNext(1);
    a.OnCompleted();
    EXPECT_EQ(fired, 0);
    b.OnCompleted();
    EXPECT_EQ(fired, 1);

    int empty = 0;
    // With no sources there is nothing to wait for, so it fires within the Subscribe call.
    rx::WhenAll(std::vector<rx::Observable<int>>{}).Subscribe([&] { ++empty; });
    EXPECT_EQ(empty, 1);
}

TEST(RxReactiveProperty, SubscriberGetsTheCurrentValueAtOnceThenChanges) {
    rx::ReactiveProperty<int> count(0);
    std::vector<int> seen;
    count.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{0}));
    count.SetValue(1);
    count.SetValue(1);  // equal: no report
    // Assignment reports a change just as SetValue does.
    count = 2;
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // Reports even though the value is equal, which is why 2 appears twice.
    count.SetValueAndForceNotify(2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(count.Value(), 2);
}

TEST(RxReactiveProperty, SkipOneReportsOnlyLaterChanges) {
    rx::ReactiveProperty<bool> on(true);
    std::vector<bool> seen;
    // The current value arrives on subscribing and Skip swallows that one, so true is never seen.
    on.AsObservable().Skip(1).Subscribe([&](bool v) { seen.push_back(v); });
    on.SetValue(false);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST(RxReactiveProperty, FirstTakesTheCurrentValueAndLetsGo) {
    rx::ReactiveProperty<std::string> name("a");
    std::vector<std::string> seen;
    // First is satisfied by the current value while Subscribe is still running, yet it must still
    // let go of the property; the count of 0 below proves it.
    name.AsObservable().First().Subscribe([&](const std::string& v) { seen.push_back(v); });
    name.SetValue("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(name.ObserverCount(), 0u);
}

TEST(RxReactiveProperty, ChangeMadeByTheFirstCallStillReachesTheSubscriber) {
    rx::ReactiveProperty<int> p(0);
    std::vector<int> seen;
    p.Subscribe([&](int v) {
        seen.push_back(v);
        // Changes the value from inside the initial call, before Subscribe has returned. The
        // subscriber must already be hooked up by then, or the 5 would be lost.
        if (v == 0) p.SetValue(5);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
}

TEST(RxFromSignal, SignalsBecomeStreams) {
    engine::Signal<> click;
    engine::Signal<int> value;
    engine::Signal<int, std::string> pair;
    int clicks = 0;
    std::vector<int> values;
    std::vector<std::tuple<int, std::string>> pairs;
    // A signal without arguments calls a handler without arguments, one argument arrives as a
    // plain value, and several arrive as one tuple.
    rx::Subscription c = rx::FromSignal(click).Subscribe([&] { ++clicks; });
    rx::FromSignal(value).Where([](int v) { return v > 1; }).Subscribe([&](int v) { values.push_back(v); });
    rx::FromSignal(pair).Subscribe([&](const std::tuple<int, std::string>& t) { pairs.push_back(t); });
    click.Emit();
    value.Emit(1);
    value.Emit(2);
    pair.Emit(3, "x");
    c.Dispose();
    click.Emit();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(values, (std::vector<int>{2}));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(std::get<1>(pairs[0]), "x");
    // Disposing also removes the hook from the signal itself, not just the handler's effect.
    EXPECT_EQ(click.Count(), 0u);
}

namespace {
struct Clicker : engine::Component {
    ENGINE_COMPONENT(Clicker)
    engine::Signal<> onClick;
};
}  // namespace

// A click stream bound to a parent object: the button (a child) is freed first when the parent is
// destroyed, and the subscription's end must not reach into the freed signal.
TEST(RxFromSignal, OwnerFormIsSafeWhenTheOwnerGoesFirst) {
    Engine eng;
    auto* window = GameObject::Create("Window");
    auto* button = GameObject::Create("Button", window)->AddComponent<Clicker>();
    int clicks = 0;
    // The second argument names the signal's owner, so the stream can tell when the signal is
    // gone. AddTo then ends the subscription along with the window, which happens after the button
    // is freed.
    rx::FromSignal(button->onClick, button).Subscribe([&] { ++clicks; }).AddTo(window);
    button->onClick.Emit();
    engine::DestroyImmediate(window);
    EXPECT_EQ(clicks, 1);

    int never = 0;
    rx::FromSignal(button->onClick, nullptr).Subscribe([&] { ++never; });  // a missing control: never emits
    EXPECT_EQ(never, 0);
}

TEST(RxComposite, DisposesMembersAndAnythingAddedLater) {
    rx::Subject<int> s;
    rx::CompositeDisposable group;
    int got = 0;
    s.Subscribe([&](int) { ++got; }).AddTo(group);
    s.Subscribe([&](int) { ++got; }).AddTo(group);
    EXPECT_EQ(group.Count(), 2u);
    s.OnNext(1);
    group.Dispose();
    s.OnNext(2);
    rx::Subscription late = s.Subscribe([&](int) { ++got; });
    // The group is already disposed, so it disposes the newcomer on arrival. The total of 2 comes
    // from value 1 reaching the two original members.
    group.Add(late);
    s.OnNext(3);
    EXPECT_EQ(got, 2);
    EXPECT_TRUE(late.IsDisposed());
}

TEST(RxComposite, ClearKeepsTheGroupUsable) {
    rx::Subject<int> s;
    rx::CompositeDisposable group;
    int got = 0;
    group.Add(s.Subscribe([&](int) { ++got; }));
    // Ends the current members but leaves the group open, unlike Dispose. Only the subscription
    // added afterwards counts the value.
    group.Clear();
    group.Add(s.Subscribe([&](int) { ++got; }));
    s.OnNext(1);
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(group.IsDisposed());
}
