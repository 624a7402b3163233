/*
 * Checks the life of the shared facade instance and which facade a notifier sends through.
 * AppFacade creates itself through GetInstance and records what it sees while it is initialised;
 * Echo counts the pings that reach a facade. The instance and the two counters are static, so the
 * fixture removes the one and resets the others around each test. A registered proxy uses its own
 * facade, and an unregistered one falls back to the shared instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mvc/Facade.h"

using namespace mvc;

namespace {

class StartCommand : public SimpleCommand {};

// As a game facade would be: it registers its commands while it is initialised.
class AppFacade : public Facade {
public:
    static int made;
    static bool sawInstanceWhileInitialising;
    AppFacade() { ++made; }

    // The cast holds only while the shared instance is an AppFacade. A test that let another
    // factory make the instance must remove it before calling this.
    static AppFacade& Get() {
        return static_cast<AppFacade&>(GetInstance([] { return std::make_unique<AppFacade>(); }));
    }

protected:
    void InitializeController() override {
        Facade::InitializeController();
        RegisterCommand<StartCommand>("start.up");
        // The instance has to be visible already at this point, so that code run during
        // initialisation can find the facade.
        sawInstanceWhileInitialising = Instance() == this;
    }
};
int AppFacade::made = 0;
bool AppFacade::sawInstanceWhileInitialising = false;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also removed before the test, so that an instance left over from elsewhere cannot stop
        // the factory from running.
        Facade::RemoveInstance();
        AppFacade::made = 0;
        AppFacade::sawInstanceWhileInitialising = false;
    }
    void TearDown() override { Facade::RemoveInstance(); }
};

class Echo : public Mediator {
public:
    Echo() : Mediator("Echo") {}
    std::vector<std::string> ListNotificationInterests() const override { return {"ping"}; }
    void HandleNotification(const Notification&) override { ++pings; }
    int pings = 0;
};

}  // namespace

TEST_F(InstanceTest, FirstUseMakesOneInitialisedFacadeThroughTheFactory) {
    EXPECT_FALSE(Facade::HasInstance());
    AppFacade& a = AppFacade::Get();
    EXPECT_TRUE(a.HasCommand("start.up"));  // initialised before the first return
    EXPECT_TRUE(AppFacade::sawInstanceWhileInitialising);
    AppFacade& b = AppFacade::Get();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(AppFacade::made, 1);
    EXPECT_EQ(Facade::Instance(), &a);
}

TEST_F(InstanceTest, FactoryThatMakesNothingStillGivesAFacade) {
    testing::internal::CaptureStderr();
    // A factory that returns null is reported, and a fallback facade becomes the shared instance,
    // so the returned reference is still valid.
    Facade& f = Facade::GetInstance([] { return std::unique_ptr<Facade>(); });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("made no facade"), std::string::npos);
    EXPECT_EQ(&f, Facade::Instance());
}

TEST_F(InstanceTest, UnregisteredNotifierSendsThroughTheInstanceOrIsDroppedWithALine) {
    // Never registered with a facade, so the target is looked up at each send: dropped while no
    // instance exists, delivered once Get has made one.
    Proxy loose("Loose");
    testing::internal::CaptureStderr();
    loose.SendNotification("ping");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'ping' sent before any facade exists"), std::string::npos);

    AppFacade& app = AppFacade::Get();
    auto echo = std::make_shared<Echo>();
    app.RegisterMediator(echo);
    loose.SendNotification("ping");
    EXPECT_EQ(echo->pings, 1);
}

TEST_F(InstanceTest, RegisteredNotifierSendsThroughItsOwnFacade) {
    AppFacade& app = AppFacade::Get();
    auto appEcho = std::make_shared<Echo>();
    app.RegisterMediator(appEcho);

    auto own = Facade::Create<Facade>();
    // Both echoes carry the same name, which is no clash because each is registered with a
    // different facade.
    auto ownEcho = std::make_shared<Echo>();
    own->RegisterMediator(ownEcho);
    auto proxy = std::make_shared<Proxy>("P");
    own->RegisterProxy(proxy);
    proxy->SendNotification("ping");
    EXPECT_EQ(ownEcho->pings, 1);
    EXPECT_EQ(appEcho->pings, 0);

    // Once removed it no longer points at that facade.
    own->RemoveProxy("P");
    // Now the proxy falls back to the shared instance: the app's echo goes from 0 to 1 and the
    // other one stays at 1.
    proxy->SendNotification("ping");
    EXPECT_EQ(ownEcho->pings, 1);
    EXPECT_EQ(appEcho->pings, 1);
}

TEST_F(InstanceTest, NotifierOutlivingItsFacadeDoesNotSendThroughIt) {
    auto proxy = std::make_shared<Proxy>("P");
    {
        auto own = Facade::Create<Facade>();
        own->RegisterProxy(proxy);
    }
    testing::internal::CaptureStderr();
    proxy->SendNotification("ping");  // ASan would flag a dangling facade here
    // The fixture removed the shared instance, so there is no fallback and the send ends in a
    // logged drop.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
}
