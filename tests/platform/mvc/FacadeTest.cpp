/*
 * Checks how a Facade delivers notifications to its mediators, above all what happens when
 * handlers register, remove, send or throw while a send is still running. Tests register Recorder
 * objects through Add, send names through the facade and compare the log with an expected list.
 * The recorders and the tests write to the same log, so the order of its lines shows how nested
 * calls interleave. The last test stands apart: it checks how a mediator hands back its view
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mvc/Facade.h"

using namespace mvc;

namespace {

using Log = std::vector<std::string>;

// Records every delivery as "<mediator>:<name>"; an optional hook runs inside the handler.
class Recorder : public Mediator {
public:
    Recorder(std::string name, std::vector<std::string> interests, Log* log)
        : Mediator(std::move(name)), mInterests(std::move(interests)), mLog(log) {}

    std::vector<std::string> ListNotificationInterests() const override {
        ++listCalls;
        return mInterests;
    }
    void HandleNotification(const Notification& note) override {
        // Logged before the hook runs, so the line stands even when the hook throws, and lines
        // written by nested sends come after it.
        mLog->push_back(GetMediatorName() + ":" + note.GetName());
        if (onHandle) onHandle(note);
    }
    void OnRegister() override { mLog->push_back(GetMediatorName() + ":registered"); }
    void OnRemove() override { mLog->push_back(GetMediatorName() + ":removed"); }

    std::function<void(const Notification&)> onHandle;
    // Mutable because the listing method that counts its calls is const.
    mutable int listCalls = 0;
    // Public so that a test can change the list after registration and see whether the facade
    // reads it again.
    std::vector<std::string> mInterests;

private:
    // Not owned: it points at the fixture's log, which must outlive the recorder.
    Log* mLog;
};

class FacadeTest : public ::testing::Test {
protected:
    // The caller may drop the returned pointer; the facade then keeps the mediator alive by
    // itself.
    std::shared_ptr<Recorder> Add(const std::string& name, std::vector<std::string> interests) {
        auto m = std::make_shared<Recorder>(name, std::move(interests), &log);
        EXPECT_TRUE(facade->RegisterMediator(m));
        return m;
    }
    // Only what the sends under test produced.
    Log Deliveries() {
        Log out;
        // Removal lines and lines pushed by hooks stay in, in their original order; just the
        // registration lines are filtered out.
        for (auto& l : log)
            if (l.find(":registered") == std::string::npos) out.push_back(l);
        return out;
    }

    // Declared before the facade, so it is destroyed after it and after mediators that the facade
    // releases, which hold a pointer to this log.
    Log log;
    std::unique_ptr<Facade> facade = Facade::Create<Facade>();
};

}  // namespace

TEST_F(FacadeTest, DeliversToInterestedMediatorsInRegistrationOrder) {
    // Names are registered out of alphabetical order, so a facade that sorted by name would give
    // A, B, C for "x" instead of the expected C, A, B.
    Add("C", {"x"});
    Add("A", {"y", "x"});
    Add("D", {"y"});
    Add("B", {"x", "x"});  // a name listed twice still delivers once
    facade->SendNotification("x");
    facade->SendNotification("y");
    EXPECT_EQ(Deliveries(), (Log{"C:x", "A:x", "B:x", "A:y", "D:y"}));
}

TEST_F(FacadeTest, InterestListIsReadOnceAtRegistration) {
    auto m = Add("A", {"x"});
    m->mInterests = {"y"};
    facade->SendNotification("x");
    facade->SendNotification("y");
    EXPECT_EQ(m->listCalls, 1);
    EXPECT_EQ(Deliveries(), (Log{"A:x"}));
}

TEST_F(FacadeTest, MediatorRegisteredDuringDeliveryWaitsForTheNextSend) {
    auto a = Add("A", {"x"});
    a->onHandle = [&](const Notification&) {
        // The check keeps the second send from registering "Late" again, which would be refused
        // and fail the expectation inside Add.
        if (!facade->HasMediator("Late")) Add("Late", {"x"});
    };
    Add("B", {"x"});
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:x", "B:x"}));
    log.clear();
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:x", "B:x", "Late:x"}));
}

TEST_F(FacadeTest, MediatorRemovedByAnEarlierHandlerStillGetsTheCurrentNotificationFromTheSnapshot) {
    auto a = Add("A", {"x"});
    Add("B", {"x"});
    // B is removed while the send of "x" is between A and B. Its removal line therefore comes
    // before its delivery line, and the second send reaches A alone.
    a->onHandle = [&](const Notification&) { facade->RemoveMediator("B"); };
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:x", "B:removed", "B:x"}));
    EXPECT_FALSE(facade->HasMediator("B"));
    log.clear();
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:x"}));
}

TEST_F(FacadeTest, MediatorRemovingItselfStaysAliveUntilItsHandlerReturns) {
    std::weak_ptr<Recorder> weak;
    {
        auto self = Add("Self", {"x"});
        weak = self;
        // The hook captures a raw pointer because a captured shared_ptr would make the recorder
        // own itself, and the weak pointer would then never expire.
        Recorder* raw = self.get();
        self->onHandle = [this, raw](const Notification&) {
            facade->RemoveMediator("Self");
            // Still alive: touching the mediator after its removal is safe (ASan would catch otherwise).
            log.push_back(raw->GetMediatorName() + ":after-remove");
        };
    }
    Add("Other", {"x"});
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"Self:x", "Self:removed", "Self:after-remove", "Other:x"}));
    // The block above dropped the test's own reference, so once the send has returned nothing may
    // still hold the mediator.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(facade->RetrieveMediator("Self"), nullptr);
}

TEST_F(FacadeTest, NestedSendIsDeliveredBeforeTheOuterSendReturns) {
    auto a = Add("A", {"outer"});
    Add("B", {"inner"});
    Add("C", {"outer"});
    int depth = 0;
    a->onHandle = [&](const Notification&) {
        ++depth;
        a->SendNotification("inner");  // through the mediator: reaches the same facade
        log.push_back("A:back");
        --depth;
    };
    facade->SendNotification("outer");
    // Marks the moment the outer send returns, to show that C had its turn before that.
    log.push_back("returned");
    EXPECT_EQ(Deliveries(), (Log{"A:outer", "B:inner", "A:back", "C:outer", "returned"}));
    EXPECT_EQ(depth, 0);
}

TEST_F(FacadeTest, RemovedMediatorGetsNothingAndOnRemoveRunsOnce) {
    Add("A", {"x"});
    auto removed = facade->RemoveMediator("A");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(facade->RemoveMediator("A"), nullptr);
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:removed"}));
}

TEST_F(FacadeTest, SecondMediatorOfTheSameNameIsRefused) {
    auto first = Add("A", {"x"});
    auto second = std::make_shared<Recorder>("A", std::vector<std::string>{"x"}, &log);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(facade->RegisterMediator(second));
    // The refusal is reported on stderr with the name in quotes, and the first mediator stays
    // registered.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'A'"), std::string::npos);
    EXPECT_EQ(facade->RetrieveMediator("A"), first);
    facade->SendNotification("x");
    EXPECT_EQ(Deliveries(), (Log{"A:x"}));
}

TEST_F(FacadeTest, UnknownNameIsDroppedSilently) {
    Add("A", {"x"});
    testing::internal::CaptureStderr();
    facade->SendNotification("nobody.listens", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Deliveries().empty());
}

TEST_F(FacadeTest, ThrowingHandlerIsLoggedAndDeliveryGoesOn) {
    auto a = Add("A", {"x"});
    a->onHandle = [](const Notification&) { throw std::runtime_error("boom"); };
    Add("B", {"x"});
    testing::internal::CaptureStderr();
    facade->SendNotification("x");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("boom"), std::string::npos);
    EXPECT_EQ(Deliveries(), (Log{"A:x", "B:x"}));
}

TEST_F(FacadeTest, ViewComponentIsReadBackAsItsPointerType) {
    struct Window {
        int id = 7;
    } window;
    Mediator m("M", &window);
    ASSERT_NE(m.ViewAs<Window>(), nullptr);
    EXPECT_EQ(m.ViewAs<Window>()->id, 7);
    // Asking for a type other than the stored one gives null rather than a reinterpreted pointer.
    EXPECT_EQ(m.ViewAs<int>(), nullptr);
    EXPECT_EQ(Mediator("Empty").ViewAs<Window>(), nullptr);
}
