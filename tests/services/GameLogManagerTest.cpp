// The event catalogue: every operation's event name and parameters in order and type, the base
// parameters last; the attribution and social mirrors; the once-per-player, once-per-day and
// milestone rules; the window map.
#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsFixture.h"
#include "frame/GlobalInfo.h"
#include "game/GameManager.h"
#include "services/ABTestManager.h"
#include "services/FacebookManager.h"
#include "services/GameLogManager.h"

using Parlow::Scripts::Log::GameLogManager;
using servicestest::AnalyticsLines;
using servicestest::AttributionLines;
using servicestest::Keys;
using servicestest::Names;
using servicestest::Param;
using servicestest::SocialLines;

namespace {

// Calls the event catalogue's operations against a profile and a game with known values, then
// reads the lines they leave in the analytics, attribution and social files and compares names,
// keys, order, types and values. The fixture starts the relays first, sets the values next and
// records last how many analytics lines exist, so tests that use NewLines see their own events
// alone. The table from Cases drives the check of names, keys and types, while the other tests
// build shorter lists for values, mirrors, milestones and repeated windows. One test uses the
// plain AnalyticsTest fixture instead, because it has to change the environment before the relays
// start.
class CatalogueTest : public AnalyticsTest {
protected:
    void SetUp() override {
        // The base set-up puts the tokens into the environment, so it has to run before
        // StartRelays, which also fills in user.
        AnalyticsTest::SetUp();
        StartRelays();
        // Later tests expect these numbers: level 7, sound 1, shake 0, dark mode as theme_id 3, 4
        // hints and 2 undos left. Changing one here means changing the expected lists below.
        user->SetCurLevel(7);
        user->SetSoundOpened(true);
        user->SetShakeOpened(false);
        user->SetDarkMode(true);
        user->SetHintItemNum(4);
        user->SetUndoItemNum(2);
        auto* gm = QuendraGame::GameManager::Instance();
        gm->SetStageTime(12.5f);
        // Single-use data is held by reference, so these writes reach the running game. They come
        // back in the result events as use_adds 2, step 9, revivetimes 1, use_undos 3 and
        // use_hints 4.
        auto& use = gm->SingleUseData();
        use.addTimes = 2;
        use.clearPairs = 9;
        use.reviveTimes = 1;
        use.useUndos = 3;
        use.useHints = 4;
        log = GameLogManager::Instance();
        skip = AnalyticsLines().size();  // the settings changes above
    }
    // The analytics lines written since the last call.
    std::vector<nlohmann::json> NewLines() {
        // The whole file is read again on each call and the first skip lines are left out. This
        // relies on the file only growing during a test; if it shrank, the start of the range
        // would lie past its end.
        auto lines = AnalyticsLines();
        std::vector<nlohmann::json> fresh(lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end());
        skip = lines.size();
        return fresh;
    }
    GameLogManager* log = nullptr;
    // Number of analytics lines already handed out or written during set-up; NewLines moves it
    // forward.
    std::size_t skip = 0;
};

using KeyTypes = std::vector<std::pair<std::string, char>>;  // key, 's' text / 'i' integer / 'd' double

// Parameters shared by the win, restart and fail events, in analytics order. The attribution
// mirror carries the same keys in another order, so the two lists can't be merged.
const KeyTypes kGameResult = {{"level_id", 'i'}, {"spend_time", 'd'}, {"score", 'i'},       {"use_adds", 'i'},
                              {"mode", 'i'},     {"step", 'i'},       {"stage", 'i'},       {"revivetimes", 'i'},
                              {"use_undos", 'i'}, {"use_hints", 'i'}};

// One operation and the event expected from it. The log and the profile are passed in at call
// time, so the table doesn't depend on one test's fixture. The own list leaves out the four base
// parameters, which the test appends.
struct CatalogueCase {
    const char* op;
    std::function<void(GameLogManager*, Quendra::UserProxy*)> call;
    std::string event;  // "" when the operation sends nothing
    KeyTypes own;
};

const std::vector<CatalogueCase>& Cases() {
    // Built once, on the first call, and kept for the rest of the run. The lambdas capture
    // nothing, so no pointer to a finished fixture can stay behind in it.
    static const std::vector<CatalogueCase> cases = {
        {"SendStartNewGameLog", [](auto* l, auto*) { l->SendStartNewGameLog(); }, "StartNewGame",
         {{"level_id", 'i'}, {"mode", 'i'}, {"is_sound_on", 'i'}, {"is_shake_on", 'i'}, {"theme_id", 'i'}}},
        {"SendContinueGameLog", [](auto* l, auto*) { l->SendContinueGameLog(); }, "ContinueGame", {{"mode", 'i'}}},
        {"SendWinGameLog", [](auto* l, auto*) { l->SendWinGameLog(); }, "WinGame", kGameResult},
        {"SendWinStageLog", [](auto* l, auto*) { l->SendWinStageLog(); }, "WinStage", {{"mode", 'i'}, {"spend_time", 'd'}}},
        {"SendRestartGameLog", [](auto* l, auto*) { l->SendRestartGameLog(); }, "RestartGame", kGameResult},
        {"SendRestartGameLogForChallengeAndEvent",
         [](auto* l, auto*) { l->SendRestartGameLogForChallengeAndEvent(120, 33.5f, 4); }, "RestartGame", kGameResult},
        {"SendFailedGameLog", [](auto* l, auto*) { l->SendFailedGameLog(); }, "FailGame", kGameResult},
        {"SendReviveGameLog", [](auto* l, auto*) { l->SendReviveGameLog(); }, "ReviveGame",
         {{"level_id", 'i'}, {"mode", 'i'}, {"stage", 'i'}, {"revivetimes", 'i'}, {"use_adds", 'i'}, {"score", 'i'}}},
        {"SendGetToolsLog", [](auto* l, auto*) { l->SendGetToolsLog(0, 3, "shop_rv"); }, "GetTools",
         {{"tool_id", 'i'}, {"get_count", 'i'}, {"pos", 's'}, {"res_undos", 'i'}, {"res_hints", 'i'}}},
        {"SendUseToolsLog", [](auto* l, auto*) { l->SendUseToolsLog(1, 1); }, "UseTools",
         {{"too_id", 'i'}, {"use_count", 'i'}, {"mode", 'i'}, {"res_undos", 'i'}, {"res_hints", 'i'}, {"stage", 'i'},
          {"level_id", 'i'}}},
        {"SendAdStepLog", [](auto* l, auto*) { l->SendAdStepLog("imp", "rv", "pause_rv"); }, "AdStep",
         {{"step", 's'}, {"adType", 's'}, {"pos", 's'}}},
        {"SendNoAdsLoadLog", [](auto* l, auto*) { l->SendNoAdsLoadLog("NoAdsLoad_Inter", "normal_win"); },
         "NoAdsLoad_Inter", {{"pos", 's'}}},
        {"SendGuideSkipClickLog", [](auto* l, auto*) { l->SendGuideSkipClickLog(4); }, "ClickSkipBtn",
         {{"curGuideStep", 'i'}}},
        {"SendEventCompleteLog", [](auto* l, auto*) { l->SendEventCompleteLog(1, "halloween"); }, "FinishCard1",
         {{"evetnName", 's'}}},
        {"SendPopupLog", [](auto* l, auto*) { l->SendPopupLog("ShowPaused"); }, "ShowPaused", {}},
        {"SendUserClickLog", [](auto* l, auto*) { l->SendUserClickLog("ClickGuideBtn_Lobby"); }, "ClickGuideBtn_Lobby", {}},
        {"LogSoundState on", [](auto* l, auto*) { l->LogSoundState(true); }, "Click_Sound_On", {}},
        {"LogSoundState off", [](auto* l, auto*) { l->LogSoundState(false); }, "Click_Sound_Off", {}},
        {"LogMusicState on", [](auto* l, auto*) { l->LogMusicState(true); }, "Click_Music_On", {}},
        {"LogMusicState off", [](auto* l, auto*) { l->LogMusicState(false); }, "Click_Music_Off", {}},
        {"SendGuideLog", [](auto* l, auto*) { l->SendGuideLog("GuideNew01_Step1"); }, "GuideNew01_Step1", {}},
        {"SendViewWinLog",
         [](auto* l, auto* u) {
             // The send operation reads the counter from the profile and stays silent unless it
             // holds a milestone, so the counter is set first. Setting it must not write a line
             // itself, since the test expects exactly one.
             u->SetViewNormalWinCount(1);
             l->SendViewWinLog();
         },
         "ShowWinGame1", {}},
        {"SendPassStageLog",
         [](auto* l, auto* u) {
             // Stage 3 is the lowest value that sends; 4 is the other one.
             u->SetPassStageNum(3);
             l->SendPassStageLog();
         },
         "enterStage3", {}},
        {"SendUseUndoLog",
         [](auto* l, auto* u) {
             u->SetUseUndoCount(3);
             l->SendUseUndoLog();
         },
         "useUndo3", {}},
        {"SendUseHintLog",
         [](auto* l, auto* u) {
             // Uses the upper hint milestone; 3 would send useHint3 instead.
             u->SetUseHintCount(5);
             l->SendUseHintLog();
         },
         "useHint5", {}},
        {"SendRvWatchedLog",
         [](auto* l, auto* u) {
             // Ten is the first rewarded milestone. It also produces a social line, which is
             // checked in the milestone test and not here.
             u->SetRvAdWatched(10);
             l->SendRvWatchedLog();
         },
         "Rv_Watch10", {}},
        {"LogUIOpenEvents", [](auto* l, auto*) { l->LogUIOpenEvents("Quendra.UI.LevelView"); }, "ShowEventLobby", {}},
        {"LogUICloseEvents", [](auto* l, auto*) { l->LogUICloseEvents("Quendra.UI.LevelView"); }, "", {}},
        {"SendShowShopLog", [](auto* l, auto*) { l->SendShowShopLog(); }, "", {}},
        {"SendShowSettingLog", [](auto* l, auto*) { l->SendShowSettingLog(); }, "", {}},
    };
    return cases;
}

// The check is strict about how a number was written: 12.5 parses as a float and passes 'd', while
// a bare 12 parses as an integer and fails it. An unknown letter returns false, so a typing
// mistake in the table fails the test.
bool HasType(const nlohmann::json& v, char type) {
    switch (type) {
        case 's': return v.is_string();
        case 'i': return v.is_number_integer();
        case 'd': return v.is_number_float();
    }
    return false;
}

TEST_F(CatalogueTest, EveryOperationSendsItsEventWithItsKeysInOrderAndTheBaseParametersLast) {
    // Every event is expected to end with these four, in this order.
    const KeyTypes base = {{"userID", 's'}, {"registerTime", 'i'}, {"version", 's'}, {"tag", 's'}};
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.op);
        c.call(log, user);
        const auto lines = NewLines();
        // For the silent operations the absence of any line is the whole check, and there is no
        // line to index below.
        if (c.event.empty()) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Stops the test when the count is wrong, because lines[0] would otherwise be read from an
        // empty list.
        ASSERT_EQ(lines.size(), 1u);
        const auto& line = lines[0];
        EXPECT_EQ(line["event"], c.event);
        EXPECT_EQ(line["t"], kNow);
        // For ContinueGame this gives mode, userID, registerTime, version, tag: one own key and
        // four base keys, five entries in all.
        KeyTypes want = c.own;
        want.insert(want.end(), base.begin(), base.end());
        // The loop indexes both lists by the same position, so equal sizes must be settled first.
        ASSERT_EQ(line["params"].size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(line["params"][i][0], want[i].first) << i;
            EXPECT_TRUE(HasType(line["params"][i][1], want[i].second)) << want[i].first << " " << line["params"][i][1];
        }
        EXPECT_EQ(Param(line, "userID"), user->UserId());
        EXPECT_EQ(Param(line, "registerTime"), user->RegTimeStamp());
        EXPECT_EQ(Param(line, "version"), Quendra::GlobalInfo::versionName);
        // No test group has been added in this fixture, and the tag is then the text "-1".
        EXPECT_EQ(Param(line, "tag"), "-1");
    }
}

TEST_F(CatalogueTest, ValuesComeFromTheProfileTheRunningGameOrTheArguments) {
    log->SendStartNewGameLog();
    log->SendWinGameLog();
    log->SendRestartGameLogForChallengeAndEvent(120, 33.5f, 4);
    log->SendUseToolsLog(1, 1);
    log->SendAdStepLog("click", "rv", "noUse");
    const auto lines = NewLines();
    ASSERT_EQ(lines.size(), 5u);
    // Sound on, shake off, dark skin; no game running: mode -1.
    EXPECT_EQ(lines[0]["params"][0][1], 7);
    EXPECT_EQ(lines[0]["params"][1][1], -1);
    EXPECT_EQ(lines[0]["params"][2][1], 1);
    EXPECT_EQ(lines[0]["params"][3][1], 0);
    // SetDarkMode(true) in the set-up shows up as theme_id 3.
    EXPECT_EQ(lines[0]["params"][4][1], 3);
    // Follows the order of kGameResult: level 7, time 12.5, score 0, adds 2, mode -1, step 9,
    // stage 1, revives 1, undos 3, hints 4. Score and stage are not set by the fixture, so 0 and 1
    // are the values of a game that hasn't begun.
    const std::vector<nlohmann::json> win = {7, 12.5, 0, 2, -1, 9, 1, 1, 3, 4};
    for (std::size_t i = 0; i < win.size(); ++i) EXPECT_EQ(lines[1]["params"][i][1], win[i]) << kGameResult[i].first;
    // Score, time and stage come from the three arguments here, replacing the 0, 12.5 and 1 seen
    // in the win event.
    EXPECT_EQ(Param(lines[2], "score"), 120);
    EXPECT_EQ(Param(lines[2], "spend_time"), 33.5);
    EXPECT_EQ(Param(lines[2], "stage"), 4);
    EXPECT_EQ(Param(lines[2], "use_adds"), 2);  // the rest from the running game
    // The analytics key is spelled too_id, while the attribution mirror of the same event uses
    // tool_id.
    EXPECT_EQ(Param(lines[3], "too_id"), 1);
    EXPECT_EQ(Param(lines[3], "level_id"), 7);
    EXPECT_EQ(Param(lines[3], "res_undos"), 2);
    EXPECT_EQ(Param(lines[3], "res_hints"), 4);
    // Three own keys plus the four base keys.
    EXPECT_EQ(Keys(lines[4]).size(), 7u);
    EXPECT_EQ(Param(lines[4], "step"), "click");
}

TEST_F(CatalogueTest, NineEventsAreMirroredToAttributionInTheirOwnKeyOrderAsText) {
    struct Mirror {
        std::function<void()> call;
        std::string label;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> result = {"level_id", "mode",  "spend_time", "stage",     "revivetimes",
                                             "use_adds", "score", "step",       "use_undos", "use_hints"};
    // Ten calls cover nine event names, because RestartGame can be sent by two operations.
    const std::vector<Mirror> mirrors = {
        {[&] { log->SendStartNewGameLog(); }, "StartNewGame", {"level_id", "mode", "is_sound_on", "is_shake_on", "theme_id"}},
        {[&] { log->SendContinueGameLog(); }, "ContinueGame", {"mode"}},
        {[&] { log->SendWinGameLog(); }, "WinGame", result},
        {[&] { log->SendFailedGameLog(); }, "FailGame", result},
        {[&] { log->SendRestartGameLog(); }, "RestartGame", result},
        {[&] { log->SendRestartGameLogForChallengeAndEvent(120, 33.5f, 4); }, "RestartGame", result},
        {[&] { log->SendWinStageLog(); }, "WinStage", {"mode", "spend_time"}},
        {[&] { log->SendReviveGameLog(); }, "ReviveGame", {"level_id", "mode", "stage", "revivetimes", "use_adds", "score"}},
        {[&] { log->SendGetToolsLog(0, 3, "shop_rv"); }, "GetTools", {"tool_id", "get_count", "pos", "res_undos", "res_hints"}},
        {[&] { log->SendUseToolsLog(1, 1); }, "UseTools",
         {"tool_id", "use_count", "level_id", "mode", "res_undos", "res_hints", "stage"}},
    };
    // All calls are made before the file is read, so line i of the file must belong to mirror i.
    for (const auto& m : mirrors) m.call();
    log->SendAdStepLog("imp", "rv", "x");  // analytics only
    auto lines = AttributionLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].contains("start"));
    // The service writes a start line before its events; removing it lines the indexes up with
    // mirrors.
    lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), mirrors.size());
    for (std::size_t i = 0; i < mirrors.size(); ++i) {
        SCOPED_TRACE(mirrors[i].label);
        EXPECT_EQ(lines[i]["event"], mirrors[i].label);
        const auto& list = lines[i]["params"];
        // Attribution parameters are one flat list of alternating keys and values. The base pairs
        // come first here, whereas analytics puts them last, so they fill positions 0 to 7.
        std::vector<std::string> want = {"user_id", user->UserId(), "register_time", std::to_string(user->RegTimeStamp()),
                                         "version", "1.19.0",       "tag",           "-1"};
        // ContinueGame, with one own key, has 8 + 2 = 10 entries. Own key k sits at 8 + 2k and its
        // value right after it.
        ASSERT_EQ(list.size(), want.size() + 2 * mirrors[i].keys.size());
        for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(list[k], want[k]);
        for (std::size_t k = 0; k < mirrors[i].keys.size(); ++k) {
            EXPECT_EQ(list[want.size() + 2 * k], mirrors[i].keys[k]);
            EXPECT_TRUE(list[want.size() + 2 * k + 1].is_string());
        }
    }
    // Values as text: the float in its shortest form, the current level in both lists of UseTools.
    EXPECT_EQ(lines[2]["params"][13], "12.5");
    // Position 13 is 8 + 2 * 2 + 1, the value of the third own key: spend_time for the result
    // events, level_id for UseTools and is_sound_on for StartNewGame.
    EXPECT_EQ(lines[5]["params"][13], "33.5");
    EXPECT_EQ(lines[9]["params"][13], "7");
    EXPECT_EQ(lines[0]["params"][13], "1");  // sound on
}

TEST_F(CatalogueTest, TokensAreNeverWrittenToAnyLocalFile) {
    log->SendStartNewGameLog();
    log->SendUseToolsLog(1, 1);
    // The files are opened directly below, without ReadLines, so waiting lines have to be written
    // out first or the search would miss them.
    servicestest::Settle();
    for (const char* file : {"analytics.jsonl", "attribution.jsonl", "social.jsonl"}) {
        std::ifstream in(dir + "/" + file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(kAppToken), std::string::npos) << file;
        for (const auto& name : Parlow::Scripts::AdjustManager::AttributedEvents())
            EXPECT_EQ(text.find(TokenOf(name)), std::string::npos) << file << " " << name;
    }
}

TEST_F(AnalyticsTest, WithoutTokensAttributionIsDroppedAndAnalyticsGoesOn) {
    // Done before StartRelays, since the changed settings have to be in place when the relays
    // start. Unset saves the old value first, so TearDown can restore it.
    Unset(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::EventTokenSetting("StartNewGame")));
    // A token of the wrong form counts as none; the error names the setting, never the value.
    Env(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::EventTokenSetting("GetTools")), "NOT-A-TOKEN");
    // Only the start is captured, because the complaint about the malformed token is expected
    // there and not at the first event.
    testing::internal::CaptureStderr();
    StartRelays();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("adjust_token_get_tools"), std::string::npos) << err;
    EXPECT_EQ(err.find("NOT-A-TOKEN"), std::string::npos) << err;
    auto* log = GameLogManager::Instance();
    log->SendStartNewGameLog();
    log->SendGetToolsLog(1, 2, "shop_rv");
    log->SendContinueGameLog();
    EXPECT_EQ(servicestest::AnalyticsNames(), (std::vector<std::string>{"StartNewGame", "GetTools", "ContinueGame"}));
    // Only ContinueGame still has a valid token. The other two events reach analytics and leave no
    // trace in attribution.
    EXPECT_EQ(Names(AttributionLines()), std::vector<std::string>{"ContinueGame"});

    // Without the app token the service never starts: nothing at all.
    Restart();
    Unset(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::APP_TOKEN_SETTING));
    // Removes the lines of the first half, so that anything found afterwards must come from the
    // second start. A file that doesn't exist reads as an empty list.
    std::filesystem::remove(dir + "/attribution.jsonl");
    Quendra::LogManager::Init3rdLogSDK();
    Parlow::Scripts::AdjustManager::Instance()->Init();
    GameLogManager::Instance()->SendGetToolsLog(0, 1, "x");
    // An empty list also rules out the start line that a running service writes.
    EXPECT_TRUE(AttributionLines().empty());
    // The analytics file was kept and its last event was ContinueGame, so GetTools at the end
    // proves that the new event was written.
    EXPECT_EQ(servicestest::AnalyticsNames().back(), "GetTools");
}

TEST_F(CatalogueTest, AnEmptyFirstTokenSendsNothingWhateverTheOthersHold) {
    auto* adjust = Parlow::Scripts::AdjustManager::Instance();
    // The second and third tokens are filled in and still nothing may be sent; the next call shows
    // the reverse, a first token alone being enough.
    adjust->TrackEvent("", "tok001", "tok002", std::vector<std::string>{"k", "v"});
    adjust->TrackEvent("tok003", "", "", std::nullopt);
    const auto lines = AttributionLines();
    ASSERT_EQ(lines.size(), 2u);  // the start and the second event
    // The event name is found from the token: tok003 is the one the fixture gave to FailGame.
    EXPECT_EQ(lines[1]["event"], "FailGame");
    // With no parameters passed the list stays empty, so TrackEvent adds no base parameters of its
    // own.
    EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(CatalogueTest, BaseParametersCarryTheTagOfTheTestsRunningAtEachEvent) {
    log->SendPopupLog("ShowShop");
    // The period runs from 10 before the fixed time to 1000 after it, so the test is active at
    // once.
    Parlow::Scripts::Game::ABTestManager::Instance()->AddNewABTest("bris_quel_num_gen_abtest_20250417_android", "s",
                                                                    {50, 50}, kNow - 10, kNow + 1000);
    const std::string tag = Parlow::Scripts::Game::ABTestManager::Instance()->GetActiveABTestGroupTag();
    // Without a real group the tag would still be "-1", and the comparisons below couldn't tell
    // the events before and after apart.
    ASSERT_NE(tag, "-1");
    log->SendPopupLog("ShowShop");
    log->SendStartNewGameLog();
    const auto lines = NewLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Param(lines[0], "tag"), "-1");
    EXPECT_EQ(Param(lines[1], "tag"), tag);
    EXPECT_EQ(Param(lines[2], "tag"), tag);
    const auto attribution = AttributionLines();
    // Position 7 of the flat list is the value that follows the tag key, the last of the four base
    // pairs.
    EXPECT_EQ(attribution.back()["params"][7], tag);
}

TEST_F(CatalogueTest, MilestonesSendOnlyAtTheirValues) {
    // raise sets the profile counter and send asks for the event. upTo lies above the highest
    // milestone, so the silence after it is tested too.
    struct Milestone {
        std::function<void(int)> raise;
        std::function<void()> send;
        std::map<int, std::string> events;
        int upTo;
    };
    const std::vector<Milestone> milestones = {
        {[&](int n) { user->SetViewNormalWinCount(n); }, [&] { log->SendViewWinLog(); },
         {{1, "ShowWinGame1"}, {2, "ShowWinGame2"}, {3, "ShowWinGame3"}, {5, "ShowWinGame5"}}, 7},
        {[&](int n) { user->SetPassStageNum(n); }, [&] { log->SendPassStageLog(); },
         {{3, "enterStage3"}, {4, "enterStage4"}}, 6},
        {[&](int n) { user->SetUseUndoCount(n); }, [&] { log->SendUseUndoLog(); }, {{3, "useUndo3"}, {5, "useUndo5"}}, 6},
        {[&](int n) { user->SetUseHintCount(n); }, [&] { log->SendUseHintLog(); }, {{3, "useHint3"}, {5, "useHint5"}}, 6},
        {[&](int n) { user->SetRvAdWatched(n); }, [&] { log->SendRvWatchedLog(); },
         {{10, "Rv_Watch10"}, {30, "Rv_Watch30"}, {50, "Rv_Watch50"}, {100, "Rv_Watch100"}}, 101},
    };
    for (const auto& m : milestones) {
        std::vector<std::string> want;
        // Visits each value from 1 on. For wins, 1, 2, 3 and 5 send while 4, 6 and 7 must not.
        for (int n = 1; n <= m.upTo; ++n) {
            m.raise(n);
            m.send();
            if (auto it = m.events.find(n); it != m.events.end()) want.push_back(it->second);
        }
        // Read once per counter, so the events of one kind are not mixed into the next comparison.
        EXPECT_EQ(Names(NewLines()), want);
    }
    // The rewarded milestones also go to the social service, with value 0 and no parameters.
    eng->StepFrames(1);
    std::vector<std::string> social;
    for (const auto& l : SocialLines())
        if (l.contains("event")) {
            // Lines without an event are skipped, so other records in the social file don't
            // disturb the order.
            social.push_back(l["event"]);
            EXPECT_EQ(l["value_to_sum"], 0.0);
            EXPECT_TRUE(l["params"].empty());
        }
    EXPECT_EQ(social, (std::vector<std::string>{"Rv_Watch10", "Rv_Watch30", "Rv_Watch50", "Rv_Watch100"}));
}

TEST_F(CatalogueTest, AWindowReportedTwiceOnOneOpeningIsSentOnce) {
    // The manager's report, then the awards window's own in the same opening.
    log->LogUIOpenEvents("Quendra.UI.AwardsView");
    // This has the same event name as the report just before it and is dropped as its duplicate.
    log->SendPopupLog("ShowAwards");
    eng->StepFrames(1);
    log->LogUIOpenEvents("Quendra.UI.AwardsView");
    log->SendPopupLog("ShowAwards");
    log->SendPopupLog("ShowAwards");  // a second report of its own is a second event
    log->LogUIOpenEvents("Quendra.UI.CalendarChallengeView");
    log->LogUIOpenEvents("Quendra.UI.PauseView");  // not in the map
    // The first opening gives one ShowAwards. The second gives two: the manager's report, which
    // absorbs the first popup call, and the extra popup call. The calendar window adds ShowDCLobby
    // and the pause window adds nothing.
    EXPECT_EQ(Names(NewLines()), (std::vector<std::string>{"ShowAwards", "ShowAwards", "ShowAwards", "ShowDCLobby"}));
}

}  // namespace
