/*
 * Checks the static event bus, where each event class has its own stream: Register returns the
 * stream, Subscribe adds a handler, and Send runs the handlers before it returns. A class has to
 * be registered before a send can reach anyone. The tests fix the delivery order, what happens
 * when handlers subscribe, unsubscribe, throw or send again during delivery, and the optional
 * numeric ids. Subscriptions are kept in shared static state, which the fixture clears between
 * tests.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"

using Quendra::EventManager;
using Quendra::GameEvents;

namespace {

// An event class opts into a numeric id by carrying this static member.
struct NumberedEvent {
    static constexpr Quendra::EventID EventIDAttribute{7};
};
// Adds nothing of its own; it exists to show that the id is also found through a base class.
struct InheritedNumberedEvent : NumberedEvent {};

using EventManagerTest = FrameTest;

}  // namespace

TEST_F(EventManagerTest, DeliversSynchronouslyInSubscriptionOrder) {
    std::vector<std::string> log;
    // ResetGame's two subscribers: the tutorial manager registers before the game manager.
    EventManager::Register<GameEvents::ResetGame>().Subscribe([&](const auto&) { log.push_back("guide"); });
    EventManager::Register<GameEvents::ResetGame>().Subscribe([&](const auto&) { log.push_back("game"); });
    EventManager::Send(GameEvents::ResetGame{});
    EXPECT_EQ(log, (std::vector<std::string>{"guide", "game"}));
}

TEST_F(EventManagerTest, CarriesTheEventObject) {
    int seen = -1;
    EventManager::Register<GameEvents::DiagonalGameStart>().Subscribe(
        [&](const GameEvents::DiagonalGameStart& e) { seen = e.gameType; });
    EventManager::Send(GameEvents::DiagonalGameStart(2));
    EXPECT_EQ(seen, 2);
}

TEST_F(EventManagerTest, EventNobodyRegisteredIsDropped) {
    EventManager::Send(GameEvents::Undo{});  // before the game manager's Init: nothing happens
    // Sending must not register the class as a side effect.
    EXPECT_FALSE(EventManager::Collector().IsRegistered(typeid(GameEvents::Undo)));
    int undos = 0;
    EventManager::Register<GameEvents::Undo>().Subscribe([&](const auto&) { ++undos; });
    EventManager::Send(GameEvents::Hint{});
    EXPECT_EQ(undos, 0);  // another class does not reach it
    EventManager::Send(GameEvents::Undo{});
    EXPECT_EQ(undos, 1);
}

TEST_F(EventManagerTest, ChangesDuringDeliveryTakePartFromNextSend) {
    auto& stream = EventManager::Register<GameEvents::AddRows>();
    std::vector<std::string> log;
    // Declared ahead of the first handler, which captures it by reference and disposes it,
    // although it is assigned only after that handler has been subscribed.
    Quendra::EventSubscription second;
    bool added = false;
    stream.Subscribe([&](const auto&) {
        log.push_back("first");
        second.Dispose();  // removed during delivery: still gets this send
        // The first handler runs on both sends. Without this guard it would add another "late"
        // subscriber each time.
        if (!added) {
            added = true;
            EventManager::Register<GameEvents::AddRows>().Subscribe([&](const auto&) { log.push_back("late"); });
        }
    });
    second = stream.Subscribe([&](const auto&) { log.push_back("second"); });
    EventManager::Send(GameEvents::AddRows{});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // Cleared so that the next comparison shows the second send alone: "second" is gone by then
    // and "late" has joined.
    log.clear();
    EventManager::Send(GameEvents::AddRows{});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventManagerTest, HandlerThatThrowsDoesNotStopTheOthers) {
    int after = 0;
    EventManager::Register<GameEvents::Hint>().Subscribe([](const auto&) { throw std::runtime_error("boom"); });
    EventManager::Register<GameEvents::Hint>().Subscribe([&](const auto&) { ++after; });
    // The error goes to stderr instead of reaching the caller, so it is captured both to check its
    // text and to keep it out of the test output.
    testing::internal::CaptureStderr();
    EventManager::Send(GameEvents::Hint{});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, 1);
    EXPECT_NE(err.find("boom"), std::string::npos);
}

TEST_F(EventManagerTest, HandlerMaySendAgainBeforeOuterSendReturns) {
    std::vector<std::string> log;
    EventManager::Register<GameEvents::GameAgain>().Subscribe([&](const GameEvents::GameAgain& e) {
        log.push_back("again " + std::to_string(e.gameType));
        // The inner send runs all of its handlers before it returns, so "next" lands between the
        // two entries of the outer handler. A handler must therefore expect state to change across
        // its own Send.
        EventManager::Send(GameEvents::DiagonalStartNextStage{});
        log.push_back("again done");
    });
    EventManager::Register<GameEvents::DiagonalStartNextStage>().Subscribe([&](const auto&) { log.push_back("next"); });
    EventManager::Send(GameEvents::GameAgain(1));
    EXPECT_EQ(log, (std::vector<std::string>{"again 1", "next", "again done"}));
}

TEST_F(EventManagerTest, EventIdsOnlyForClassesThatCarryOne) {
    EventManager::Register<GameEvents::Undo>();
    // Undo is registered but carries no id, so it is reachable by type only and the id table stays
    // empty.
    EXPECT_TRUE(EventManager::Collector().DispatcherDict().empty());
    EventManager::Register<InheritedNumberedEvent>();
    ASSERT_EQ(EventManager::Collector().DispatcherDict().count(7), 1u);
    // The dispatcher reports the class that was registered, not the base the id came from.
    EXPECT_EQ(EventManager::Collector().DispatcherDict().at(7)->Iterator(), typeid(InheritedNumberedEvent));

    Quendra::EventDispatcher<GameEvents::Undo> plain;
    // Zero is what a dispatcher reports when its class has no id.
    EXPECT_EQ(plain.EventID(), 0);
    plain.SetEventID(3);
    EXPECT_EQ(plain.EventID(), 3);
}

TEST_F(EventManagerTest, AllFifteenEventClassesAreDistinctStreams) {
    std::vector<int> hits(15, 0);
    int i = 0;
    // The argument serves only to deduce the event class. Each call takes the next index and
    // subscribes a handler that counts into that slot; idx is captured by value because i moves
    // on.
    auto sub = [&]<class E>(E) {
        int idx = i++;
        EventManager::Register<E>().Subscribe([&hits, idx](const E&) { ++hits[idx]; });
        return idx;
    };
    sub(GameEvents::AddRows{});
    sub(GameEvents::DiagonalGameStart{});
    sub(GameEvents::DiagonalStartNextStage{});
    sub(GameEvents::GameAgain{});
    sub(GameEvents::GuideAddRows{});
    sub(GameEvents::GuideGameStart{});
    sub(GameEvents::Hint{});
    sub(GameEvents::Undo{});
    sub(GameEvents::ResetGame{});
    sub(GameEvents::GuideHint{});
    sub(GameEvents::GuideUndo{});
    sub(GameEvents::RateClose{});
    sub(GameEvents::RecordHasRate{});
    sub(GameEvents::RecordRateOpen{});
    sub(GameEvents::RecordRateWinCount{});
    EventManager::Send(GameEvents::GuideUndo{});
    std::vector<int> expected(15, 0);
    // GuideUndo is the eleventh class subscribed above, hence index 10. Reordering those calls
    // means changing this index too. A count in any other slot would mean that two classes share a
    // stream.
    expected[10] = 1;
    EXPECT_EQ(hits, expected);
}
