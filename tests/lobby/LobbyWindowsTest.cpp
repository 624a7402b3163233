// The home page, the settings, the exit question and the shop, driven by taps on the launched game.
#include <string>

#include "frame/ConstDefine.h"
#include "frame/LaunchFixture.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ui/CommonTipsDialog.h"
#include "game/StatisticManager.h"
#include "game/ui/CoreGameView.h"
#include "events/CalendarChallengeView.h"
#include "lobby/ConfirmExit.h"
#include "lobby/HomePageUI.h"
#include "lobby/SettingViewUI.h"
#include "progression/AwardsView.h"
#include "progression/ChapRewardUI.h"
#include "progression/ShopView.h"
#include "progression/WheelView.h"
#include "platform/engine/UrlOpener.h"
#include "platform/ads/LocalAdNetwork.h"
#include "services/AdOverlayView.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"
#include "services/GameAdsRecorder.h"
#include "services/AnalyticsFiles.h"
#include "services/GameLogManager.h"

namespace launchtest {
namespace {

using Quendra::UI::AwardsView;
using Quendra::UI::CalendarChallengeView;
using Quendra::UI::ConfirmExit;
using Quendra::UI::HomePageUI;
using Quendra::UI::SettingViewUI;
using Quendra::UI::WheelView;
using Quendra::UI::ShopView;

// Launches the whole game past its tutorial and uses the lobby as a player would, by taps and the
// back key. Each test may prepare the profile and the clock before the launch, because the home
// page decides from them which entries, tips and announcements to show. Results are read from the
// open windows, the profile, the analytics events and the notifications caught by a probe. Window
// changes need time to finish, so a tap that opens or closes something is usually followed by a
// one-second settling step.
class LobbyTest : public LaunchTest {
protected:
    HomePageUI* Home() { return Open<HomePageUI>(); }
    // Analytics events of that name the game has sent so far.
    int Clicks(const std::string& event) { return static_cast<int>(servicestest::AnalyticsEvents(event).size()); }
    // The probe hears only what is sent after it is registered, so it has to be created before the
    // action under test. The caller shares ownership and reads the collected notes from the
    // returned pointer.
    std::shared_ptr<NoteProbe> Probe(std::vector<std::string> names) {
        auto probe = std::make_shared<NoteProbe>(std::move(names));
        Quendra::GameFacade::Instance()->RegisterMediator(probe);
        return probe;
    }
    void Settle() { eng->StepSeconds(1.0); }
};

TEST_F(LobbyTest, NewGameStartsANormalGameAndClosesTheHomePage) {
    LaunchPastTutorial();
    ASSERT_NE(Home(), nullptr);
    Tap(Home()->newPlayGame);
    Settle();
    EXPECT_FALSE(IsOpen(HomePageUI::kFullClassName));
    EXPECT_TRUE(IsOpen(Quendra::UI::CoreGameView::kFullClassName));
    // The same game window also serves event levels, so the window being open does not prove that
    // a normal game started.
    EXPECT_EQ(game->GameType(), QuendraGame::GameType::Normal);
}

TEST_F(LobbyTest, TheEntriesOpenTheCalendarInPlaceOfTheHomePageAndTheWheelAndGalleryOverIt) {
    LaunchPastTutorial([](Quendra::UserProxy& u) { u.SetPassStageNum(2); });
    struct Case {
        // A pointer to the member rather than to a button, because the calendar closes the home
        // page and the button has to be looked up on the page open at that moment.
        engine::Button* HomePageUI::*entry;
        const char* opens;
        bool homeStays;
    };
    for (const Case& c : {Case{&HomePageUI::challengeBtn, CalendarChallengeView::kFullClassName, false},
                          Case{&HomePageUI::wheelBtn, WheelView::kFullClassName, true},
                          Case{&HomePageUI::archieveBtn, AwardsView::kFullClassName, true}}) {
        SCOPED_TRACE(c.opens);
        ASSERT_NE(Home(), nullptr);
        Tap(Home()->*c.entry);
        Settle();
        EXPECT_TRUE(IsOpen(c.opens));
        EXPECT_EQ(IsOpen(HomePageUI::kFullClassName), c.homeStays);
        Back();
        Settle();
        EXPECT_FALSE(IsOpen(c.opens));
        EXPECT_TRUE(IsOpen(HomePageUI::kFullClassName)) << "the back key returns home";
        // Just the home page remains: coming back must not leave a second window beneath or above
        // it.
        EXPECT_EQ(ui->GetOpenedUIs(), 1);
    }
}

TEST_F(LobbyTest, WithAnEventRunningItsEntryJoinsTheRowAndEveryEntryStaysOnTheScreen) {
    LaunchPastTutorial(
        [](Quendra::UserProxy& u) {
            // Rewards are marked as taken for the day the clock will show, so that no daily reward
            // window gets in the way of the entries.
            TakeTodaysRewards(u, kInFirstEvent);
            u.SetPassStageNum(2);
        },
        [this] { SetNow(static_cast<double>(kInFirstEvent)); });
    HomePageUI* home = Home();
    ASSERT_TRUE(Active(home->eventEntryBtn));
    for (engine::Button* entry : {home->challengeBtn, home->eventEntryBtn, home->wheelBtn, home->archieveBtn, home->shop}) {
        // The canvas is 1080 units wide. The event entry makes five in the row, and both edges of
        // each are checked so that none is pushed off the screen.
        const engine::Rect r = backend::CanvasRectOf(entry->gameObject());
        EXPECT_GE(r.xMin(), 0.0f) << entry->gameObject()->name();
        EXPECT_LE(r.xMax(), 1080.0f) << entry->gameObject()->name();
    }
    // The entry, once the event's announcement is closed, opens its map in place of the home page.
    ASSERT_TRUE(IsOpen(QuendraGame::EventActivityManager::EVENT_START_VIEW));
    // The announcement lies over the home page, so it has to go before the entry beneath it can be
    // tapped.
    ui->CloseUIWindow(std::string(QuendraGame::EventActivityManager::EVENT_START_VIEW), false);
    Tap(home->eventEntryBtn);
    Settle();
    EXPECT_TRUE(IsOpen("Quendra.UI.LevelView"));
    EXPECT_FALSE(IsOpen(HomePageUI::kFullClassName));
}

TEST_F(LobbyTest, TheChallengeEntryNeedsTwoPassedStagesAndTheTipsFollowTheProfile) {
    struct Case {
        int passed, usedWheel;
        bool newAward;
    };
    // The two cases sit on either side of the limit: one passed stage hides the challenge entry
    // and two show it. The wheel's tip goes the other way, shown only while the wheel has not been
    // used.
    for (const Case c : {Case{1, 0, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(c.passed);
        LaunchPastTutorial([&](Quendra::UserProxy& u) {
            u.SetPassStageNum(c.passed);
            u.SetUsedWheelCount(c.usedWheel);
            u.SetHasNewAward(c.newAward);
        });
        HomePageUI* home = Home();
        EXPECT_EQ(Active(home->challengeBtn), c.passed > 1);
        EXPECT_EQ(Active(home->wheelTips), c.usedWheel <= 0);
        EXPECT_EQ(Active(home->awardRedTip), c.newAward);
        if (c.passed > 1) {
            EXPECT_TRUE(Active(home->challengeRedTips)) << "today is not completed";
        }
        EXPECT_FALSE(Active(home->eventEntryBtn)) << "no running event";
        EXPECT_FALSE(home->CountdownRunning());
        user->SetHasNewAward(!c.newAward);
        // Changing the flag alone is not enough. The notification makes the open page update its
        // dot, with no need to close and reopen it.
        Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::UPDATE_AWARD_RED_TIP);
        EXPECT_EQ(Active(home->awardRedTip), !c.newAward);
        TearDown();
        // Each case needs its own launch, because the profile is read at the start. The last pass
        // also ends with a fresh fixture, so the framework's own tear-down has something to take
        // down.
        SetUp();
    }
}

TEST_F(LobbyTest, TheBestScoreIsTheHigherOfTheStatisticsAndTheRunningBest) {
    LaunchPastTutorial();
    struct Case {
        int stats, temp;
        const char* shown;
        bool info;
    };
    // The third case is decided by the running best: 12345 is above both its own 50 and the 1200
    // recorded by the case before. With both at zero the page shows 0 and hides the extra info.
    for (const Case c : {Case{0, 0, "0", false}, Case{1200, 300, "1,200", true}, Case{50, 12345, "12,345", true}}) {
        QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, c.stats);
        user->SetTempMaxScore(c.temp);
        // The score is filled in when the page opens, so it is closed and opened again to pick up
        // the new values.
        ui->CloseUIWindow(HomePageUI::kFullClassName, false);
        ui->OpenUIWindow(HomePageUI::kFullClassName, false);
        EXPECT_EQ(Home()->newPlayGameText->text, c.shown);
        EXPECT_EQ(Active(Home()->maxScoreInfo), c.info);
    }
}

TEST_F(LobbyTest, TheSkinSwitchRecoloursOnlyOnThePlayersChange) {
    LaunchPastTutorial();
    HomePageUI* home = Home();
    EXPECT_FALSE(home->themeToggle->isOn());
    // Setting the switch to match the profile must not run the player's change handler, or each
    // visit would count as a skin change.
    EXPECT_EQ(Clicks("ClickChangeSkinBtn"), 0) << "showing the switch is no change";
    Tap(home->themeToggle);
    EXPECT_TRUE(user->DarkMode());
    EXPECT_EQ(Clicks("ClickChangeSkinBtn"), 1);
    EXPECT_EQ(home->gridNode->color(), Quendra::ConstDefine::DARK_BG_COLOR);
    EXPECT_EQ(home->logo->sprite(), home->darkLogo);
    EXPECT_FALSE(Active(home->upAlpha));
    // Reopening shows the setting without counting as a switch.
    ui->CloseUIWindow(home, false);
    ui->OpenUIWindow(HomePageUI::kFullClassName, false);
    // The switch now starts in the on position, which is the case where a handler fired by the
    // page itself would show up as a second event.
    EXPECT_TRUE(home->themeToggle->isOn());
    EXPECT_EQ(Clicks("ClickChangeSkinBtn"), 1);
    Tap(home->themeToggle);
    EXPECT_FALSE(user->DarkMode());
    EXPECT_EQ(home->gridNode->color(), engine::Color::White());
    EXPECT_TRUE(Active(home->upAlpha));
}

TEST_F(LobbyTest, TheBackKeyAsksBeforeQuittingOnlyWhenTheHomePageIsAlone) {
    LaunchPastTutorial();
    Tap(Home()->setting);
    Settle();
    ASSERT_TRUE(IsOpen(SettingViewUI::kFullClassName));
    Back();  // reaches the settings, which close
    Settle();
    EXPECT_FALSE(IsOpen(SettingViewUI::kFullClassName));
    EXPECT_FALSE(IsOpen(ConfirmExit::kFullClassName));
    // With the settings closed the home page is the only window left, so this press gets the
    // question that the previous one did not.
    Back();
    Settle();
    auto* exit = Open<ConfirmExit>();
    ASSERT_NE(exit, nullptr);
    Back();  // nothing while the question is open
    Settle();
    EXPECT_TRUE(IsOpen(ConfirmExit::kFullClassName));
    Tap(exit->no);
    Settle();
    EXPECT_FALSE(IsOpen(ConfirmExit::kFullClassName));
    EXPECT_FALSE(eng->quitRequested());
    Back();
    Settle();
    // Quitting is requested by the tap itself, so no settling is needed before the check.
    Tap(Open<ConfirmExit>()->yes);
    EXPECT_TRUE(eng->quitRequested());
}

TEST_F(LobbyTest, SettingsShowTheProfileAndMusicNotifiesOnlyAChange) {
    LaunchPastTutorial([](Quendra::UserProxy& u) {
        // Sound is off while the other two are on, so a switch wired to the wrong setting would
        // show.
        u.SetSoundOpened(false);
        u.SetMusicOpened(true);
        u.SetShakeOpened(true);
    });
    // Registered before the settings open, so that a notification sent merely by showing the
    // switches would be caught.
    auto probe = Probe({Quendra::NotiName::PLAY_HOME_BG_MUSIC, Quendra::NotiName::PAUSE_BG_MUSIC});
    Tap(Home()->setting);
    Settle();
    auto* settings = Open<SettingViewUI>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->soundToggle->isOn());
    EXPECT_TRUE(settings->musicToggle->isOn());
    EXPECT_TRUE(settings->shakeToggle->isOn());
    EXPECT_TRUE(probe->notes.empty()) << "opening is no change";
    EXPECT_TRUE(Active(settings->rateusButton));
    EXPECT_FALSE(Active(settings->rateusButton_iOS));
    EXPECT_EQ(Clicks("ShowSetting"), 1);
    Tap(settings->musicToggle);
    EXPECT_FALSE(user->MusicOpened());
    // The whole list is compared, so an extra or wrongly ordered notification fails too.
    EXPECT_EQ(probe->notes, std::vector<std::string>{Quendra::NotiName::PAUSE_BG_MUSIC});
    Tap(settings->musicToggle);
    EXPECT_EQ(probe->Count(Quendra::NotiName::PLAY_HOME_BG_MUSIC), 1);
    Tap(settings->soundToggle);
    EXPECT_TRUE(user->SoundOpened());
    Tap(settings->shakeToggle);
    EXPECT_FALSE(user->ShakeOpened());
    // Four taps were made and only the two on music were announced; the others are just stored in
    // the profile.
    EXPECT_EQ(probe->notes.size(), 2u) << "sound and vibration send no music notification";
    const int hidden = Parlow::Scripts::Ads::GameAdsRecorder::Instance()->HideBannerCalls();
    // Closing the settings hides the banner exactly once, counted from the reading taken just
    // before.
    Tap(settings->closeButton);
    Settle();
    EXPECT_FALSE(IsOpen(SettingViewUI::kFullClassName));
    EXPECT_EQ(Parlow::Scripts::Ads::GameAdsRecorder::Instance()->HideBannerCalls(), hidden + 1);
}

TEST_F(LobbyTest, LinksNeedTheirSettingAndTheConsentRegionGetsTheConsentFlow) {
    ::unsetenv("QUENDRA_PRIVACY_URL");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // no settings file
    // The recorded addresses outlive a single test, so those of earlier tests are dropped first.
    engine::UrlOpener::ClearRecorded();
    LaunchPastTutorial();
    Tap(Home()->setting);
    Settle();
    auto* settings = Open<SettingViewUI>();
    testing::internal::CaptureStderr();
    Tap(settings->privacyBtn);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QUENDRA_PRIVACY_URL"), std::string::npos) << err;
    // One line per tap: the missing setting is named once and nothing is opened.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(engine::UrlOpener::Recorded().empty());
    ::setenv("QUENDRA_PRIVACY_URL", "https://example.invalid/privacy", 1);
    testing::internal::CaptureStderr();
    // The variable was set while the settings stayed open, so it must be read at the tap and not
    // when the window opens. The address itself must not appear in the error output.
    Tap(settings->privacyBtn);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("example.invalid"), std::string::npos);
    EXPECT_EQ(engine::UrlOpener::Recorded(), std::vector<std::string>{"https://example.invalid/privacy"});
    // A player of a consent region gets the ad network's consent flow (here its local dialog).
    ads::LocalAdNetwork::Of().SetGdprRegion(true);
    Tap(settings->privacyBtn);
    auto* consent = ui->GetUI<Quendra::UI::CommonTipsDialog>();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->title->text, Quendra::I18N::T("UI_AD_STANDIN_CONSENT_TITLE"));
    // Still the one address from before: the consent dialog replaces the link instead of opening
    // beside it.
    EXPECT_EQ(engine::UrlOpener::Recorded().size(), 1u);
    ::unsetenv("QUENDRA_PRIVACY_URL");
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(LobbyTest, TheShopOffersHintsAndUndosForARewardedAdvertisement) {
    LaunchPastTutorial();
    Tap(Home()->shop);
    Settle();
    auto* shop = Open<ShopView>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->items.size(), 2u);
    // The height works out as 200 * 9.6 = 1920, less 420, which is 1500 units.
    EXPECT_EQ(shop->scrollView->gameObject()->transform()->sizeDelta(), engine::Vector2(1080, 200 * 9.6f - 420));
    auto* ads = Parlow::Scripts::Ads::GameAdsRecorder::Instance();
    for (Quendra::UI::ShopRVItem* row : shop->items) {
        Tap(row->watchRv);
        // The stand-in ad is on top; closed at once, it pays nothing.
        auto* overlay = ui->GetUI<Quendra::UI::AdOverlayView>();
        ASSERT_NE(overlay, nullptr);
        Tap(overlay->closeButton->gameObject());
        eng->StepSeconds(1);  // the next one loads
    }
    // One request per row in the order shown, each named after its item. Both videos were closed
    // early, so no reward window may follow.
    EXPECT_EQ(ads->RvAdRequests(), (std::vector<std::string>{"shop_Hint", "shop_Undo"}));
    EXPECT_EQ(ui->GetUI<Quendra::UI::ChapRewardUI>(), nullptr);
    // A row without an item shows nothing.
    shop->items[0]->rvItemType = Parlow::Scripts::Game::ItemType::None;
    Tap(shop->items[0]->watchRv);
    // The count stays at two, so the tap on the emptied row never reached the ads.
    EXPECT_EQ(ads->RvAdRequests().size(), 2u);
    EXPECT_EQ(Clicks("ShowShop"), 1);
    Tap(shop->close);
    Settle();
    EXPECT_FALSE(IsOpen(ShopView::kFullClassName));
}

TEST_F(LobbyTest, TheHelpButtonAsksForTheTutorial) {
    LaunchPastTutorial();
    // Compared with an earlier reading, so tutorial starts from the launch do not matter.
    const int before = guideStarts;
    Tap(Home()->help);
    EXPECT_EQ(guideStarts, before + 1);
    EXPECT_EQ(Clicks("ClickGuideBtn_Lobby"), 1);
}

TEST_F(LobbyTest, TheTutorialsReturnShowsTheBubbleThenFadesIt) {
    // An event runs; the player is not yet far enough for its start pop-up at launch.
    LaunchPastTutorial([](Quendra::UserProxy& u) { TakeTodaysRewards(u, kInFirstEvent); },
                       [this] { SetNow(static_cast<double>(kInFirstEvent)); });
    ASSERT_FALSE(StartShown(kFirstEvent));
    // Passing two stages makes the player eligible for the announcement, but nothing opens until
    // the page is refreshed.
    user->SetPassStageNum(2);
    HomePageUI* home = Home();
    home->Refresh({std::string("show_guide_tips")});
    EXPECT_TRUE(Active(home->guideBubble));
    // The bubble has grown to full size after 1.3 seconds, and by 5 seconds in total its text has
    // faded out.
    eng->StepSeconds(1.3);
    EXPECT_NEAR(home->guideBubble->transform()->localScale().x, 1.0f, 0.02f);
    eng->StepSeconds(3.7);
    EXPECT_LT(home->guideBubbleText->color().a, 0.05f);
    EXPECT_EQ(Clicks("Guide16_BackToLobby"), 1);
    // Any other argument does nothing; none asks for the event pair.
    home->Refresh({std::string("dont_pop_event_start")});
    EXPECT_FALSE(IsOpen(QuendraGame::EventActivityManager::EVENT_START_VIEW));
    home->Refresh({});
    // The announcement opens within the refresh itself, so no time has to pass before this check.
    EXPECT_TRUE(IsOpen(QuendraGame::EventActivityManager::EVENT_START_VIEW));
    EXPECT_TRUE(StartShown(kFirstEvent));
}

}  // namespace
}  // namespace launchtest
