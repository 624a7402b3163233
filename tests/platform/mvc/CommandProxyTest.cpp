/*
 * Tests the facade's delivery of notifications to commands and mediators, its store of proxies and
 * the typed reading of notification bodies. Tests register small stand-alone classes on a facade
 * of their own, send notifications by name and compare what was logged, in which order. Commands
 * are made by the facade during delivery, so they report through a global log that the CommandTest
 * fixture sets; mediators and proxies are made by the test and can be asked directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mvc/Facade.h"

using namespace mvc;

namespace {

// What the counting commands leave behind, since a command may be gone by the time the test looks:
// how many were made and which body each run read.
struct CommandLog {
    int made = 0;
    std::vector<const void*> instances;
    std::vector<int> bodies;
};
// The facade makes commands without arguments, so the log is reached through this global. It is
// null outside a CommandTest, and a CountingCommand must not be made then.
CommandLog* gCommandLog = nullptr;

class CountingCommand : public SimpleCommand {
public:
    CountingCommand() { ++gCommandLog->made; }
    void Execute(const Notification& note) override {
        gCommandLog->instances.push_back(this);
        // Stores -1 when the notification has no int body.
        gCommandLog->bodies.push_back(BodyOr(note, -1));
        ++mRuns;
        // The count belongs to the instance, so a command that was kept and reused would reach 2
        // on its second notification and fail here.
        EXPECT_EQ(mRuns, 1) << "a command instance must serve one notification only";
        // Sending from inside Execute shows that the command was connected to the facade before it
        // ran.
        SendNotification("command.done", mRuns);
    }

private:
    int mRuns = 0;
};

// Records the names of the notifications it receives, in order of arrival.
class Listener : public Mediator {
public:
    Listener(std::vector<std::string> interests) : Mediator("Listener"), mInterests(std::move(interests)) {}
    std::vector<std::string> ListNotificationInterests() const override { return mInterests; }
    void HandleNotification(const Notification& note) override { got.push_back(note.GetName()); }
    std::vector<std::string> got;

private:
    std::vector<std::string> mInterests;
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { gCommandLog = &commands; }
    void TearDown() override { gCommandLog = nullptr; }
    // Declared before the facade so that it is destroyed after it.
    CommandLog commands;
    std::unique_ptr<Facade> facade = Facade::Create<Facade>();
};

}  // namespace

// Three sends must give three constructions. The third has no body and so logs -1, and the
// listener hears one "command.done" for each run.
TEST_F(CommandTest, EveryNotificationGetsANewCommandThatReachesTheFacade) {
    auto listener = std::make_shared<Listener>(std::vector<std::string>{"command.done"});
    facade->RegisterMediator(listener);
    facade->RegisterCommand<CountingCommand>("start.up");
    EXPECT_TRUE(facade->HasCommand("start.up"));
    facade->SendNotification("start.up", 1);
    facade->SendNotification("start.up", 2);
    facade->SendNotification("start.up");
    EXPECT_EQ(commands.made, 3);
    EXPECT_EQ(commands.bodies, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(listener->got, (std::vector<std::string>{"command.done", "command.done", "command.done"}));
}

TEST_F(CommandTest, RegisteringANameAgainReplacesItsCommand) {
    int other = 0;
    facade->RegisterCommand<CountingCommand>("c");
    // This overload takes a factory, which is called when the notification is delivered.
    facade->RegisterCommand("c", [&]() -> std::unique_ptr<SimpleCommand> {
        ++other;
        return std::make_unique<SimpleCommand>();
    });
    facade->SendNotification("c");
    // No CountingCommand was even constructed, so the second registration replaced the first and
    // was not added beside it.
    EXPECT_EQ(commands.made, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(CommandTest, RemovedCommandNoLongerRuns) {
    facade->RegisterCommand<CountingCommand>("c");
    facade->RemoveCommand("c");
    EXPECT_FALSE(facade->HasCommand("c"));
    facade->SendNotification("c");
    EXPECT_EQ(commands.made, 0);
}

// Commands and mediators share one order for a name: the command runs between the mediators
// registered before and after it.
TEST_F(CommandTest, CommandAndMediatorsOfOneNameRunInRegistrationOrder) {
    std::vector<std::string> order;
    struct M : Mediator {
        std::vector<std::string>* order;
        M(std::string n, std::vector<std::string>* o) : Mediator(std::move(n)), order(o) {}
        std::vector<std::string> ListNotificationInterests() const override { return {"x"}; }
        void HandleNotification(const Notification&) override { order->push_back(GetMediatorName()); }
    };
    facade->RegisterMediator(std::make_shared<M>("first", &order));
    facade->RegisterCommand("x", [&]() -> std::unique_ptr<SimpleCommand> {
        // Logged when the factory is called, so the entry marks the command's turn in the
        // delivery, not its registration.
        order.push_back("command");
        return std::make_unique<SimpleCommand>();
    });
    facade->RegisterMediator(std::make_shared<M>("last", &order));
    facade->SendNotification("x");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "command", "last"}));
}

// A command that throws and a factory that returns null are both logged and do not stop the
// notification.
TEST_F(CommandTest, ThrowingCommandOrEmptyFactoryIsLoggedAndDeliveryGoesOn) {
    struct Throwing : SimpleCommand {
        void Execute(const Notification&) override { throw std::runtime_error("command failed"); }
    };
    auto listener = std::make_shared<Listener>(std::vector<std::string>{"a", "b"});
    facade->RegisterCommand<Throwing>("a");
    facade->RegisterCommand("b", [] { return std::unique_ptr<SimpleCommand>(); });
    // Registered after both commands, so it is reached only if delivery continues past the
    // failure.
    facade->RegisterMediator(listener);
    testing::internal::CaptureStderr();
    facade->SendNotification("a");
    facade->SendNotification("b");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("command failed"), std::string::npos);
    EXPECT_NE(err.find("'b' made no command"), std::string::npos);
    EXPECT_EQ(listener->got, (std::vector<std::string>{"a", "b"}));
}

// ---- proxies

namespace {

// Logs its registration and removal through a pointer, so the log must outlive the proxy. Its data
// is the int 10.
class ProfileProxy : public Proxy {
public:
    static constexpr const char* NAME = "ProfileProxy";
    explicit ProfileProxy(std::vector<std::string>* log) : Proxy(NAME, 10), mLog(log) {}
    void OnRegister() override {
        mLog->push_back("register");
        SendNotification("profile.loaded");  // registration already lets it reach the facade
    }
    void OnRemove() override { mLog->push_back("remove"); }

private:
    std::vector<std::string>* mLog;
};

}  // namespace

TEST(Proxy, RegisterRetrieveAndRemove) {
    auto facade = Facade::Create<Facade>();
    std::vector<std::string> log;
    // Registered before the proxy, because the proxy sends its notification from within
    // RegisterProxy.
    auto listener = std::make_shared<Listener>(std::vector<std::string>{"profile.loaded"});
    facade->RegisterMediator(listener);

    auto proxy = std::make_shared<ProfileProxy>(&log);
    facade->RegisterProxy(proxy);
    EXPECT_EQ(log, (std::vector<std::string>{"register"}));
    EXPECT_EQ(listener->got, (std::vector<std::string>{"profile.loaded"}));
    EXPECT_TRUE(facade->HasProxy(ProfileProxy::NAME));
    EXPECT_EQ(facade->RetrieveProxy(ProfileProxy::NAME), proxy);
    EXPECT_EQ(facade->RetrieveProxyAs<ProfileProxy>(ProfileProxy::NAME), proxy);
    ASSERT_NE(proxy->DataAs<int>(), nullptr);
    EXPECT_EQ(*proxy->DataAs<int>(), 10);
    // Asking for another type than the stored one gives null, with no conversion.
    EXPECT_EQ(proxy->DataAs<std::string>(), nullptr);

    // Unknown names give null from both retrieving and removing, so callers have to check the
    // result.
    EXPECT_EQ(facade->RetrieveProxy("Unknown"), nullptr);
    EXPECT_EQ(facade->RemoveProxy("Unknown"), nullptr);

    // Removal hands back the proxy that was stored, after its OnRemove has run.
    EXPECT_EQ(facade->RemoveProxy(ProfileProxy::NAME), proxy);
    EXPECT_EQ(log, (std::vector<std::string>{"register", "remove"}));
    EXPECT_FALSE(facade->HasProxy(ProfileProxy::NAME));
    EXPECT_EQ(facade->RetrieveProxy(ProfileProxy::NAME), nullptr);
}

// A plain Proxy is stored under the name that ProfileProxy uses. The name alone finds it, but the
// typed call also checks the class and gives null.
TEST(Proxy, RetrieveAsAnotherTypeGivesNone) {
    auto facade = Facade::Create<Facade>();
    facade->RegisterProxy(std::make_shared<Proxy>("ProfileProxy"));
    EXPECT_NE(facade->RetrieveProxy("ProfileProxy"), nullptr);
    EXPECT_EQ(facade->RetrieveProxyAs<ProfileProxy>("ProfileProxy"), nullptr);
}

TEST(Proxy, RegisteringANameAgainReplacesTheOldProxy) {
    auto facade = Facade::Create<Facade>();
    std::vector<std::string> log;
    auto first = std::make_shared<ProfileProxy>(&log);
    auto second = std::make_shared<ProfileProxy>(&log);
    facade->RegisterProxy(first);
    // Captured and dropped, so that anything logged about the replacement stays out of the test
    // output.
    testing::internal::CaptureStderr();
    facade->RegisterProxy(second);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(facade->RetrieveProxy(ProfileProxy::NAME), second);
    // Both proxies write to the same log: the old one is told of its removal before the new one is
    // told of its registration.
    EXPECT_EQ(log, (std::vector<std::string>{"register", "remove", "register"}));
}

// ---- bodies

namespace {

// Reads an int body, as a handler that expects a row count would.
class RowCounter : public Mediator {
public:
    RowCounter() : Mediator("RowCounter") {}
    std::vector<std::string> ListNotificationInterests() const override { return {"add.new.row"}; }
    void HandleNotification(const Notification& note) override {
        // A body of another type yields null, so it is counted as ignored and last keeps its
        // value.
        if (const int* rows = BodyAs<int>(note)) last = *rows;
        else ++ignored;
    }
    std::optional<int> last;
    int ignored = 0;
};

}  // namespace

// The body's type must match exactly: 3 is read, while 3.0, 3L and both text forms of 3 are
// ignored though they could be converted. The handler also has to do this without anything logged.
TEST(Body, BodyOfAnUnexpectedKindIsIgnoredByTheHandler) {
    struct Case {
        const char* what;
        std::any body;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {"int", 3, 3},
        {"double", 3.0, std::nullopt},
        {"long", 3L, std::nullopt},
        {"string", std::string("3"), std::nullopt},
        {"c string", "3", std::nullopt},
        {"none", std::any{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new facade and mediator for each case keep an earlier count from leaking into the
        // next.
        auto facade = Facade::Create<Facade>();
        auto m = std::make_shared<RowCounter>();
        facade->RegisterMediator(m);
        testing::internal::CaptureStderr();
        facade->SendNotification("add.new.row", c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(m->last, c.expected);
        EXPECT_EQ(m->ignored, c.expected ? 0 : 1);
    }
}

TEST(Body, HelpersReadTheBodyAndTheType) {
    Notification note("n", std::string("clip"), "kind");
    ASSERT_NE(BodyAs<std::string>(note), nullptr);
    EXPECT_EQ(*BodyAs<std::string>(note), "clip");
    EXPECT_EQ(BodyAs<float>(note), nullptr);
    EXPECT_EQ(BodyOr(note, std::string("x")), "clip");
    // BodyOr takes the wanted type from its fallback. Here that is float, the body is a string,
    // and so the fallback 1.5 comes back.
    EXPECT_EQ(BodyOr(note, 1.5f), 1.5f);
    EXPECT_EQ(note.GetType(), "kind");
    EXPECT_TRUE(note.HasBody());
    EXPECT_FALSE(Notification("empty").HasBody());
}
