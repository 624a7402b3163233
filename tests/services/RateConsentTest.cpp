// The rating rule with its saved keys and the store review flow; the rate-us window after a real
// game-over; the consent window's text, links and accept; pictures of both windows in both skins.
#include <gtest/gtest.h>

#include "services/AdsTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "frame/OffscreenRenderer.h"
#include "ServicesFixture.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/I18N.h"
#include "game/ui/GameWinView.h"
#include "game/ui/ScreenFixture.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/ui/Text.h"
#include "services/RateController.h"
#include "services/ui/GDPRView.h"
#include "services/ui/RateUsView.h"
#include "services/ui/ServicesUiTypes.h"

using Parlow::Scripts::Rate::RateController;
using Quendra::UI::GDPRView;
using Quendra::UI::RateUsView;

namespace {

// RunWith sets up the rule's saved inputs, and the tests then ask the controller directly or send
// it the game's events, without opening a window.
class RateRuleTest : public ServicesTest {
protected:
    RateController* Rate() { return RateController::Instance(); }
    // A new run whose default save file holds the given keys (none for a negative value).
    Quendra::UserProxy* RunWith(std::int32_t winCount, std::int32_t closeCount, int hasRate = -1) {
        // The order matters: the restart gives the user object of the new run, and the keys must
        // be saved before Init loads them. A negative argument writes nothing, so a key saved by
        // an earlier run stays in the file.
        Quendra::UserProxy* user = Restart();
        user->SetWinCount(winCount);
        if (closeCount >= 0) save::SaveFile::Save(RateController::CUR_CLOSE_COUNT, closeCount);
        if (hasRate >= 0) save::SaveFile::Save(RateController::RECORD_HAS_RATE, hasRate == 1);
        Rate()->Init();
        return user;
    }
};

// CheckRateOpen answers whether the window should open and stores the callback. If no window
// opens, it runs the callback at once so that the game goes on; otherwise the callback has to wait
// for the window to close.
TEST_F(RateRuleTest, PromptOnlyAtWinCountOneWhileOffered) {
    struct Case {
        std::int32_t winCount, closeCount;
        int hasRate;
        bool opens;
    };
    // The rows with absent keys must come first, because saved keys outlive the restart between
    // rows. The row with 3 closes still opens and the one with 4 does not, which fixes the limit.
    const Case cases[] = {
        {0, -1, -1, false}, {1, -1, -1, true}, {2, -1, -1, false},  // keys absent: defaults
        {1, 3, -1, true},   {1, 4, -1, false},                      // more than 3 closes ends it
        {1, 0, 0, false},   {1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wins " << c.winCount << " closes " << c.closeCount << " hasRate " << c.hasRate);
        RunWith(c.winCount, c.closeCount, c.hasRate);
        int ran = 0;
        EXPECT_EQ(Rate()->CheckRateOpen([&] { ++ran; }), c.opens);
        EXPECT_EQ(ran, c.opens ? 0 : 1);
        EXPECT_EQ(static_cast<bool>(Rate()->AfterRateCloseCallback()), true) << "the callback is kept either way";
        // Asking a second time gives the same answer, so the question alone uses nothing up. A
        // null callback is accepted and replaces the stored one, as the next line shows.
        EXPECT_FALSE(Rate()->CheckRateOpen(nullptr) != c.opens);
        EXPECT_FALSE(static_cast<bool>(Rate()->AfterRateCloseCallback()));
    }
    // A close count of 4 disables only in memory: the saved keys stay as they were.
    RunWith(1, 4);
    // The last row of the table saved true here, so a false on disk could only have been written
    // by the run with 4 closes.
    EXPECT_TRUE(OnDisk<bool>(RateController::RECORD_HAS_RATE) || !save::SaveFile::KeyExists(RateController::RECORD_HAS_RATE));
}

// Sends the events the windows use and reads the results back from disk, then starts a new run to
// see that the controller loads the same values.
TEST_F(RateRuleTest, RecordingEventsSaveTheThreeKeys) {
    RunWith(1, -1);
    using Quendra::EventManager;
    using Quendra::GameEvents;
    EventManager::Send(GameEvents::RateClose{});
    EventManager::Send(GameEvents::RateClose{});
    // The clock moves on by 50 seconds so that the saved opening time cannot be confused with the
    // start of the test.
    SetNow(static_cast<double>(kNow + 50));
    EventManager::Send(GameEvents::RecordRateOpen{});
    EventManager::Send(GameEvents::RecordRateWinCount{});
    EXPECT_EQ(Rate()->CurWinCountInGameSession(), 1);
    EXPECT_EQ(OnDisk<std::int32_t>(RateController::CUR_CLOSE_COUNT), 2);
    EXPECT_EQ(OnDisk<std::int64_t>(RateController::LAST_OPEN_RATE_TIME), kNow + 50);
    EXPECT_TRUE(OnDisk<bool>(RateController::RECORD_HAS_RATE));
    EventManager::Send(GameEvents::RecordHasRate{});
    // The flag reads the other way round from its name: true means that rating is still on offer,
    // and RecordHasRate turns it to false.
    EXPECT_FALSE(OnDisk<bool>(RateController::RECORD_HAS_RATE));
    // Once done, closing no longer counts.
    EventManager::Send(GameEvents::RateClose{});
    EXPECT_EQ(OnDisk<std::int32_t>(RateController::CUR_CLOSE_COUNT), 2);
    // Only the win count is written here, so the close count, the time and the finished state must
    // come from the file.
    RunWith(1, -1);
    EXPECT_FALSE(Rate()->NeedCheck());
    EXPECT_EQ(Rate()->CurCloseCount(), 2);
    EXPECT_EQ(Rate()->LastOpenRateTime(), kNow + 50);
}

// The flow has two steps, a request and then a launch, and frames must run between them. The
// counters of ReviewService show how far it got, and ReviewRunning blocks a second start in the
// meantime.
TEST_F(RateRuleTest, ReviewFlowRequestsThenLaunchesOnLaterFramesOnce) {
    RunWith(2, -1);  // the win count has moved on by the time the player answers
    Rate()->PreparePlayerReivewInfo();
    Rate()->PreparePlayerReivewInfo();  // a second tap while the flow runs
    EXPECT_EQ(review::ReviewService::Requests(), 1);
    EXPECT_EQ(review::ReviewService::Launches(), 0);
    EXPECT_TRUE(Rate()->ReviewRunning());
    // Six frames are enough for both steps; without them the flow would still be at its request.
    eng->StepFrames(6);
    EXPECT_EQ(review::ReviewService::Launches(), 1);
    EXPECT_FALSE(Rate()->ReviewRunning());
    EXPECT_EQ(review::ReviewService::Requests(), 1);

    // A failed request ends the flow without a launch.
    review::ReviewService::SetFailuresForTesting(true, false);
    Rate()->PreparePlayerReivewInfo();
    eng->StepFrames(6);
    EXPECT_EQ(review::ReviewService::Requests(), 2);
    EXPECT_EQ(review::ReviewService::Launches(), 1);
    EXPECT_FALSE(Rate()->ReviewRunning());

    // Done with rating: no review at all.
    Quendra::EventManager::Send(Quendra::GameEvents::RecordHasRate{});
    Rate()->PreparePlayerReivewInfo();
    EXPECT_EQ(review::ReviewService::Requests(), 2);
}

// ---- windows
class ServicesScreenTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        // The tests open these windows by class name, so their types are registered before the
        // screen is set up.
        Quendra::UI::RegisterServicesUiTypes();
        screentest::ScreenTest::SetUp();
        // Made from dir after the base set-up and released after the base tear-down, so it
        // outlives the screen that uses it.
        guard = std::make_unique<StandInsGuard>(dir);
    }
    void TearDown() override {
        screentest::ScreenTest::TearDown();
        guard.reset();
    }
    // A normal game that ends at the next pair: one pair left, no additions.
    void PlayToGameOver() {
        StartGame();
        SetBoard({"44.......", "2........"});
        game->SetLeftAddTimes(0);
        TapPair(0, 0, 1, 0);
        eng->StepSeconds(2.6);
    }
    std::unique_ptr<StandInsGuard> guard;
};

TEST_F(ServicesScreenTest, SecondGameOverOffersTheRatingInsteadOfTheInterstitial) {
    // An interstitial is ready, so its absence later is a choice and not a lack of ads.
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    user->SetWinCount(1);
    PlayToGameOver();
    ASSERT_TRUE(IsOpen(Quendra::UI::GameWinView::kFullClassName));
    auto* rate = ui->GetUI<RateUsView>();
    ASSERT_NE(rate, nullptr);
    // The rule opens only at a count of 1 and the count is 2 by now, so the rule was asked before
    // this win was added.
    EXPECT_EQ(user->WinCount(), 2);
    // In the first-game test the interstitial has been asked for after 2.5 seconds; waiting 3 here
    // would catch a late one.
    eng->StepSeconds(3);
    EXPECT_EQ(servicestest::CountOf(servicestest::InterAsks(), "normal_win"), 0) << "at most one pop-up";
    EXPECT_NE(rate->title->text, "UI_RATE_TITLE");

    // The second tap comes before any time has passed and must not start a second review, hence
    // the single request below.
    Tap(rate->upVoteBtn);
    Tap(rate->upVoteBtn);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(RateUsView::kFullClassName));
    EXPECT_EQ(review::ReviewService::Requests(), 1);
    EXPECT_EQ(review::ReviewService::Launches(), 1);
}

// The win count is left alone, so this is the first game over and the rule says no. The
// interstitial then gets its turn.
TEST_F(ServicesScreenTest, FirstGameOverShowsTheInterstitialAndDownVoteOnlyCloses) {
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    PlayToGameOver();
    EXPECT_FALSE(IsOpen(RateUsView::kFullClassName));
    eng->StepSeconds(2.5);
    EXPECT_EQ(servicestest::CountOf(servicestest::InterAsks(), "normal_win"), 1);

    // Opens the window by name, past the rule, once for each of the two buttons. Both only close
    // it, and neither asks for a review.
    for (bool viaClose : {false, true}) {
        auto* rate = dynamic_cast<RateUsView*>(ui->OpenUIWindow(RateUsView::kFullClassName, true));
        ASSERT_NE(rate, nullptr);
        eng->StepSeconds(1);
        Tap(viaClose ? rate->closeBtn : rate->downVoteBtn);
        eng->StepSeconds(1);
        EXPECT_FALSE(IsOpen(RateUsView::kFullClassName));
    }
    EXPECT_EQ(review::ReviewService::Requests(), 0);
}

TEST_F(ServicesScreenTest, ConsentTextHasNoMarkersInAnyLanguage) {
    for (const char* lang : {"en", "zh-Hans", "zh-Hant", "de", "fr", "it", "ja", "ko", "es", "pt"}) {
        engine::Application::SetSystemLanguage(lang);
        const std::string raw = Quendra::I18N::T("UI_TERMS_DES");
        const std::string text = GDPRView::ContentText();
        EXPECT_NE(raw.find("%ts%"), std::string::npos) << lang;
        for (const char* m : {"%ts%", "%te%", "%ps%", "%pe%"}) EXPECT_EQ(text.find(m), std::string::npos) << lang << m;
        // Four markers of four characters make 16. An exact difference of 16 shows that only the
        // markers were cut, each of them once.
        EXPECT_EQ(text.size(), raw.size() - 16) << lang;
    }
    engine::Application::SetSystemLanguage("");
}

// Walks through the ways a player can act on the window: the back key changes nothing, the links
// open pages but leave it open, and only the accept button closes it and saves.
TEST_F(ServicesScreenTest, ConsentAcceptSavesBothFlagsBackDoesNothingLinksOpenTheSettings) {
    user->SetPopGDPR(false);
    auto* gdpr = dynamic_cast<GDPRView*>(ui->OpenUIWindow(GDPRView::kFullClassName, true));
    ASSERT_NE(gdpr, nullptr);
    eng->StepSeconds(1);
    EXPECT_EQ(gdpr->content->text, GDPRView::ContentText());

    Back();
    eng->StepSeconds(1);
    EXPECT_TRUE(IsOpen(GDPRView::kFullClassName)) << "the back key is not consent";
    EXPECT_FALSE(user->PopGDPR());

    Tap(gdpr->terms);
    EXPECT_TRUE(StandInsGuard::Opened().empty()) << "no address set: nothing opened";
    ::setenv("QUENDRA_TERMS_URL", "https://example.com/terms", 1);
    // One address comes from the environment and the other from the settings file, so both sources
    // are covered. The window already open picks them up, so they are read at the tap.
    guard->WriteSettings({{"privacy_url", "https://example.com/privacy"}});
    Tap(gdpr->terms);
    Tap(gdpr->privacy);
    EXPECT_EQ(StandInsGuard::Opened(), (std::vector<std::string>{"https://example.com/terms", "https://example.com/privacy"}));
    EXPECT_TRUE(IsOpen(GDPRView::kFullClassName));

    Tap(gdpr->accept);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(GDPRView::kFullClassName));
    // Drops the copies in memory so that the two loads below read what was really saved. The flags
    // lie in two separate records, the user data and the settings.
    save::SaveFile::ResetCache();
    EXPECT_FALSE(save::SaveFile::Load<Quendra::UserData>(Quendra::UserProxy::USER_DATA_SAVE_KEY, {}).firstEnterGame);
    EXPECT_TRUE(save::SaveFile::Load<Quendra::SettingData>(Quendra::UserProxy::SETTING_DATA_SAVE_KEY, {}).popGDPR);
}

// Pictures under the build folder (screenshots/) for checking by eye.
class ServicesPictures : public ServicesScreenTest, public testing::WithParamInterface<std::tuple<bool, const char*>> {
protected:
    // The driver must be chosen before sdl.Start, because SDL reads the variable when it starts
    // its video part. The offscreen driver needs no display.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ServicesScreenTest::SetUp();
        ASSERT_TRUE(sdl.Start(*eng));
    }
    void TearDown() override {
        // The renderer was started on the engine, so it stops before the base class takes the
        // screen down.
        sdl.Stop();
        ServicesScreenTest::TearDown();
    }
    OffscreenRenderer sdl;
};

TEST_P(ServicesPictures, RateAndConsentWindowsDraw) {
    const auto [dark, lang] = GetParam();
    engine::Application::SetSystemLanguage(lang);
    user->SetDarkMode(dark);
    const std::string folder = std::string(QUENDRA_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    for (const char* cls : {RateUsView::kFullClassName, GDPRView::kFullClassName}) {
        auto* w = ui->OpenUIWindow(cls, true);
        ASSERT_NE(w, nullptr);
        eng->StepSeconds(1.2);
        // cls is compared by address, which is enough here because the list above holds that same
        // constant. A finished name looks like "rate_us_dark_zh-Hans.png".
        const std::string name = std::string(cls == RateUsView::kFullClassName ? "rate_us" : "gdpr") + "_" +
                                 (dark ? "dark" : "light") + "_" + lang + ".png";
        sdl->DrawFrame(*eng);
        EXPECT_TRUE(sdl->Screenshot(*eng, folder + "/" + name));
        // Closes the window and runs two frames so that the next picture does not show it too.
        ui->CloseUIWindow(w, false);
        eng->StepFrames(2);
    }
    engine::Application::SetSystemLanguage("");
}

INSTANTIATE_TEST_SUITE_P(Skins, ServicesPictures,
                         testing::Values(std::make_tuple(false, "en"), std::make_tuple(true, "en"),
                                         std::make_tuple(false, "ja"), std::make_tuple(true, "zh-Hans"),
                                         std::make_tuple(true, "de")),
                         [](const testing::TestParamInfo<std::tuple<bool, const char*>>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphen in "zh-Hans" is replaced, giving
                             // "dark_zh_Hans".
                             std::string name = std::string(std::get<0>(info.param) ? "dark_" : "light_") + std::get<1>(info.param);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
