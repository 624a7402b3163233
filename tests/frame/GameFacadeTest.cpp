/*
 * Checks the application's facade, which ties together commands, mediators and the user proxy. A
 * notification is sent by name with an optional body, and it reaches the mediators that listed
 * that name, in the order they were registered. The start-up commands create and load the user
 * proxy, which stays null until then. The last test follows the ad revenue from memory to its save
 * file through the engine's pause and quit signals.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/Commands.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "profile/UserProxy.h"

using Quendra::Commands;
using Quendra::GameFacade;
using Quendra::NotiName;

namespace {

// A mediator that logs what reaches it, optionally removing itself (or another) while handling.
class LogMediator : public mvc::Mediator {
public:
    // The log is taken by reference, so several mediators can write to one list and the order
    // between them can be seen.
    LogMediator(std::string name, std::vector<std::string> interests, std::vector<std::string>& log)
        : mvc::Mediator(std::move(name)), mInterests(std::move(interests)), mLog(log) {}
    std::vector<std::string> ListNotificationInterests() const override { return mInterests; }
    void HandleNotification(const mvc::Notification& note) override {
        std::string entry = GetMediatorName() + ":" + note.GetName();
        // BodyAs gives null when the body is not an int or there is none, and the entry then has
        // the names alone. With a body of 3 it reads "Name:add.new.row=3".
        if (const int* n = mvc::BodyAs<int>(note)) entry += "=" + std::to_string(*n);
        mLog.push_back(entry);
        // The removal comes after the entry is logged, and it may drop the facade's own reference
        // to this very object while the method is still running.
        if (!removeOnHandle.empty()) GetFacade()->RemoveMediator(removeOnHandle);
    }
    // Name of the mediator to remove on each notification; empty means remove none.
    std::string removeOnHandle;

private:
    std::vector<std::string> mInterests;
    std::vector<std::string>& mLog;
};

using GameFacadeTest = FrameTest;

}  // namespace

TEST_F(GameFacadeTest, OneFacadeWithBothStartUpCommands) {
    GameFacade* a = GameFacade::Instance();
    GameFacade* b = GameFacade::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The base class accessor has to give the same object, or code that uses mvc::Facade would
    // talk to a second set of mediators.
    EXPECT_EQ(mvc::Facade::Instance(), a);
    EXPECT_TRUE(a->HasCommand(Commands::START_UP));
    EXPECT_TRUE(a->HasCommand(Commands::INIT_PROXIES));
    EXPECT_EQ(a->UserProxy(), nullptr);  // before "init.proxies"
}

TEST_F(GameFacadeTest, StartUpRegistersAndLoadsTheProfileBeforeReturning) {
    GameFacade* f = GameFacade::Instance();
    std::vector<std::string> log;
    auto loading = std::make_shared<LogMediator>("LoadingPageMediator", std::vector<std::string>{}, log);
    // Launch takes the loading page's mediator and finishes start-up within the call. No frame is
    // stepped before the checks, so nothing may be put off to a later one.
    f->Launch(loading);
    EXPECT_TRUE(f->HasMediator("LoadingPageMediator"));
    ASSERT_NE(f->UserProxy(), nullptr);
    EXPECT_FALSE(f->UserProxy()->UserId().empty());  // loaded and initialised synchronously
}

TEST_F(GameFacadeTest, DeliversToMediatorsInRegistrationOrder) {
    GameFacade* f = GameFacade::Instance();
    std::vector<std::string> log;
    f->RegisterMediator(std::make_shared<LogMediator>("CoreGameViewMediator",
                                                      std::vector<std::string>{NotiName::ADD_NEW_ROW}, log));
    f->RegisterMediator(std::make_shared<LogMediator>(
        "GameGuideMediator", std::vector<std::string>{NotiName::ADD_NEW_ROW, NotiName::GUIDE_STEP_12}, log));
    f->SendNotification(NotiName::ADD_NEW_ROW, 3);
    f->SendNotification(NotiName::GUIDE_STEP_12);
    // Neither mediator listed this name, so it leaves no trace in the log.
    f->SendNotification(NotiName::STOP_SOUND, std::string("Assets/Game/GameRes/Audios/snd_ui_click.mp3"));
    EXPECT_EQ(log, (std::vector<std::string>{"CoreGameViewMediator:add.new.row=3", "GameGuideMediator:add.new.row=3",
                                             "GameGuideMediator:guide.step.12"}));
}

TEST_F(GameFacadeTest, MediatorRemovedInsideItsHandler) {
    GameFacade* f = GameFacade::Instance();
    std::vector<std::string> log;
    auto first = std::make_shared<LogMediator>("First", std::vector<std::string>{NotiName::INIT_NEW_GAME}, log);
    auto second = std::make_shared<LogMediator>("Second", std::vector<std::string>{NotiName::INIT_NEW_GAME}, log);
    auto third = std::make_shared<LogMediator>("Third", std::vector<std::string>{NotiName::INIT_NEW_GAME}, log);
    // Both removals happen while the list is being delivered to, one of the running mediator
    // itself and one of a later entry.
    first->removeOnHandle = "First";   // removes itself
    second->removeOnHandle = "Third";  // removes one that has not been reached yet
    f->RegisterMediator(first);
    f->RegisterMediator(second);
    f->RegisterMediator(third);
    // The test keeps its own reference to the second mediator only, because it changes that one's
    // setting further down.
    first.reset();  // only the facade holds it: removal must not free it while it runs
    third.reset();

    f->SendNotification(NotiName::INIT_NEW_GAME);
    // The send in progress still reaches every mediator it started with.
    EXPECT_EQ(log, (std::vector<std::string>{"First:init.new.game", "Second:init.new.game", "Third:init.new.game"}));
    EXPECT_FALSE(f->HasMediator("First"));
    EXPECT_FALSE(f->HasMediator("Third"));

    log.clear();
    // Stops the second mediator from asking for the removal of "Third" again, so this send shows
    // plain delivery to the one that is left.
    second->removeOnHandle.clear();
    f->SendNotification(NotiName::INIT_NEW_GAME);
    EXPECT_EQ(log, (std::vector<std::string>{"Second:init.new.game"}));
}

TEST_F(GameFacadeTest, NameNobodyListensToIsDropped) {
    GameFacade* f = GameFacade::Instance();
    testing::internal::CaptureStderr();
    f->SendNotification(NotiName::LOADING_COMPLETED);
    f->SendNotification(NotiName::PLAY_SCORE_ANIM);
    // An unheard name is normal, so it must not even produce a warning.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(GameFacadeTest, PauseAndQuitSaveTheAdRevenue) {
    GameFacade* f = GameFacade::Instance();
    f->SendNotification(Commands::INIT_PROXIES);
    auto* user = f->UserProxy();
    ASSERT_NE(user, nullptr);
    // The revenue is kept in a file of its own, so the same settings have to be passed for each
    // read.
    const save::Settings revenueFile(Quendra::UserProxy::GOOGLEADS_TAICHI_FILE);
    // Loads the stored value afresh on each call. The empty default gives a revenue of 0 while
    // nothing has been saved.
    auto saved = [&] {
        return save::SaveFile::Load<Quendra::GoogleAdsTaichiData>(Quendra::UserProxy::GOOGLEADS_TAICHI_DATA_SAVE_KEY,
                                                                  {}, revenueFile)
            .taichiAdsRevenue;
    };
    user->AddTaichiRevenue(0.25f);
    // Adding revenue changes only the value in memory; storing it waits for a pause or a quit.
    EXPECT_FLOAT_EQ(saved(), 0.0f);
    eng->SetPaused(true);
    EXPECT_FLOAT_EQ(saved(), 0.25f);
    user->AddTaichiRevenue(0.25f);
    eng->SetPaused(false);  // coming back saves nothing
    EXPECT_FLOAT_EQ(saved(), 0.25f);
    eng->Quit();
    // The quit stores the running total, 0.25 + 0.25 = 0.5, and not just the last amount added.
    EXPECT_FLOAT_EQ(saved(), 0.5f);
}
