/*
 * Checks the player profile: its defaults, that setters reach the disk, how old or damaged files
 * are read, and which notices and events a change sends. A test starts the profile through the
 * fixture, changes it, then either reads the files past the cache or restarts on the same folder
 * and asks the new proxy. User, setting and log records go to disk as they change, while
 * advertising revenue waits for an explicit save. Some tests write a record by hand first, to
 * stand for an earlier run.
 */
#include <functional>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "services/AnalyticsFiles.h"
#include "services/FirebaseManager.h"
#include "services/GameLogManager.h"

using Quendra::NotiName;
using Quendra::SettingData;
using Quendra::UserData;
using Quendra::UserProxy;

namespace {

// Records the notifications it hears, with what the disk held at that moment.
class WatchMediator : public mvc::Mediator {
public:
    // The probe may be empty; then only the notification names are recorded.
    WatchMediator(std::vector<std::string> names, std::function<std::string()> probe)
        : mvc::Mediator("WatchMediator"), mNames(std::move(names)), mProbe(std::move(probe)) {}
    std::vector<std::string> ListNotificationInterests() const override { return mNames; }
    void HandleNotification(const mvc::Notification& note) override {
        // The probe runs inside the handler, so its answer shows the state at the moment of
        // sending. An entry reads "name answer".
        heard.push_back(note.GetName() + (mProbe ? " " + mProbe() : std::string()));
    }
    std::vector<std::string> heard;

private:
    std::vector<std::string> mNames;
    std::function<std::string()> mProbe;
};

using UserProxyTest = ProfileTest;

// Accepts what a 64-bit number looks like in hex: 1 to 16 digits without a leading zero. The empty
// check comes first, so s[0] is read only when there is a character.
bool IsLowerHex(const std::string& s) {
    return !s.empty() && s.size() <= 16 &&
           s.find_first_not_of("0123456789abcdef") == std::string::npos && s[0] != '0';
}

}  // namespace

TEST_F(UserProxyTest, FirstStartHasDefaultsAndIsOnDisk) {
    UserProxy* u = Start();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->RegTimeStamp(), kNow);
    EXPECT_EQ(u->LastLoginTimeStamp(), kNow);
    EXPECT_TRUE(IsLowerHex(u->UserId())) << u->UserId();
    EXPECT_TRUE(u->FirstEnterGame());
    EXPECT_EQ(u->UndoItemNum(), 10);
    EXPECT_EQ(u->HintItemNum(), 10);
    EXPECT_EQ(u->BombItemNum(), 5);
    EXPECT_EQ(u->SwapItemNum(), 5);
    EXPECT_EQ(u->FreeWheelCount(), 6);
    EXPECT_EQ(u->PassStageNum(), 1);
    EXPECT_EQ(u->CurAbility(), 3);
    EXPECT_TRUE(u->SoundOpened());
    EXPECT_FALSE(u->MusicOpened());
    EXPECT_TRUE(u->PopGDPR());
    EXPECT_TRUE(u->ShakeOpened());
    EXPECT_FALSE(u->DarkMode());
    EXPECT_FALSE(u->GuideSessionEnd());

    // Read from the file, past the cache, to show that the start itself saved the new profile
    // without any setter call from the test.
    UserData disk = UserOnDisk();
    EXPECT_EQ(disk.userId, u->UserId());
    EXPECT_EQ(disk.regTimeStamp, kNow);
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + save::SaveFile::kDefaultFile));
}

TEST_F(UserProxyTest, AFirstStartWritesTheProfileOnce) {
    int writes = 0;
    // The hook is called at the steps of a write. Counting the renames counts finished writes, and
    // returning false lets the write go on.
    save::SaveFile::SetFaultHookForTesting([&](save::WriteStep step) {
        if (step == save::WriteStep::Rename) ++writes;
        return false;
    });
    UserProxy* u = Start();
    // The hook refers to a local of this test, so it has to be removed before the test returns.
    save::SaveFile::SetFaultHookForTesting({});
    ASSERT_NE(u, nullptr);
    // The id, the registration and the login time of a new player go to disk together.
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(u->UserId().empty());
    // Without this the load could be answered from memory and prove nothing about the file.
    save::SaveFile::ResetCache();
    EXPECT_EQ(save::SaveFile::Load(UserProxy::USER_DATA_SAVE_KEY, UserData{}).userId, u->UserId());
}

TEST_F(UserProxyTest, RestartWithSameDataFolderGivesSameProfile) {
    UserProxy* u = Start();
    // Kept as a copy, because only the files carry over into the next run.
    const std::string id = u->UserId();
    u->SetHintItemNum(3);
    u->SetPassStageNum(12);
    // Given out of key order on purpose; the map read back below is sorted by key.
    u->SetWheelWeights({{0, 100}, {2, 100}, {1, 10}});
    u->SetWheelRewardCount({1, 2, 3});
    u->SetDarkMode(true);
    u->SetStatisticData(nlohmann::json{{"3", {{"MaxScore", 420}}}});
    u->AddGuideLog("NewRegister");

    // An hour passes between the runs, so a registration time set anew at the second start would
    // show.
    UserProxy* again = Restart(kNow + 3600);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->UserId(), id);
    EXPECT_EQ(again->RegTimeStamp(), kNow);
    EXPECT_EQ(again->HintItemNum(), 3);
    EXPECT_EQ(again->PassStageNum(), 12);
    EXPECT_EQ(again->WheelWeights(), (std::map<std::int32_t, std::int32_t>{{0, 100}, {1, 10}, {2, 100}}));
    EXPECT_EQ(again->WheelRewardCount(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(again->DarkMode());
    EXPECT_EQ(again->StatisticData()["3"]["MaxScore"], 420);
    EXPECT_TRUE(again->HasGuideLog("NewRegister"));
}

TEST_F(UserProxyTest, LoginTimeIsTheStartOfEachRun) {
    Start();
    // One day later: the registration time stays, while the login time moves to the new start and
    // is saved.
    UserProxy* u = Restart(kNow + 86400);
    EXPECT_EQ(u->RegTimeStamp(), kNow);
    EXPECT_EQ(u->LastLoginTimeStamp(), kNow + 86400);
    EXPECT_EQ(UserOnDisk().lastLoginTimeStamp, kNow + 86400);
}

// Every setter has its value on disk when it returns.
TEST_F(UserProxyTest, EverySetterWritesThrough) {
    UserProxy* u = Start();
    // One row per setter: the name for messages, the call to make, and a test of the records read
    // back from disk. The test gets both records and looks at the one its field lives in.
    struct Case {
        const char* name;
        std::function<void(UserProxy&)> set;
        std::function<bool(const UserData&, const SettingData&)> onDisk;
    };
    // Each row's value must differ from what the file holds before it, which is why flags that
    // default to true are set to false. The rows share one proxy and run in order, so earlier
    // values stay in place. A new setter needs a row here.
    const std::vector<Case> cases = {
        {"UserId", [](UserProxy& p) { p.SetUserId("abc"); }, [](const UserData& d, const SettingData&) { return d.userId == "abc"; }},
        {"RegTimeStamp", [](UserProxy& p) { p.SetRegTimeStamp(5); }, [](const UserData& d, const SettingData&) { return d.regTimeStamp == 5; }},
        {"LastLoginTimeStamp", [](UserProxy& p) { p.SetLastLoginTimeStamp(6); }, [](const UserData& d, const SettingData&) { return d.lastLoginTimeStamp == 6; }},
        {"CurLevel", [](UserProxy& p) { p.SetCurLevel(4); }, [](const UserData& d, const SettingData&) { return d.curLevel == 4; }},
        {"ChrisLevel", [](UserProxy& p) { p.SetChrisLevel(8); }, [](const UserData& d, const SettingData&) { return d.chrisLevel == 8; }},
        {"CurEventLevelId", [](UserProxy& p) { p.SetCurEventLevelId(31); }, [](const UserData& d, const SettingData&) { return d.curEventLevelId == 31; }},
        {"UndoItemNum", [](UserProxy& p) { p.SetUndoItemNum(11); }, [](const UserData& d, const SettingData&) { return d.undoItemNum == 11; }},
        {"HintItemNum", [](UserProxy& p) { p.SetHintItemNum(12); }, [](const UserData& d, const SettingData&) { return d.hintItemNum == 12; }},
        {"BombItemNum", [](UserProxy& p) { p.SetBombItemNum(13); }, [](const UserData& d, const SettingData&) { return d.bombItemNum == 13; }},
        {"SwapItemNum", [](UserProxy& p) { p.SetSwapItemNum(14); }, [](const UserData& d, const SettingData&) { return d.swapItemNum == 14; }},
        {"StatisticData", [](UserProxy& p) { p.SetStatisticData({{"0", 1}}); }, [](const UserData& d, const SettingData&) { return d.statisticData == nlohmann::json{{"0", 1}}; }},
        {"WinCount", [](UserProxy& p) { p.SetWinCount(15); }, [](const UserData& d, const SettingData&) { return d.winCount == 15; }},
        {"InterAdWatched", [](UserProxy& p) { p.SetInterAdWatched(16); }, [](const UserData& d, const SettingData&) { return d.interAdWatched == 16; }},
        {"RvAdWatched", [](UserProxy& p) { p.SetRvAdWatched(17); }, [](const UserData& d, const SettingData&) { return d.rvAdWatched == 17; }},
        {"CanAdsShow", [](UserProxy& p) { p.SetCanAdsShow(true); }, [](const UserData& d, const SettingData&) { return d.canAdsShow; }},
        {"FirstEnterGame", [](UserProxy& p) { p.SetFirstEnterGame(false); }, [](const UserData& d, const SettingData&) { return !d.firstEnterGame; }},
        {"LastGetDailyBonusTime", [](UserProxy& p) { p.SetLastGetDailyBonusTime(18); }, [](const UserData& d, const SettingData&) { return d.lastGetDailyBonusTime == 18; }},
        {"LastOpenWheelTime", [](UserProxy& p) { p.SetLastOpenWheelTime(19); }, [](const UserData& d, const SettingData&) { return d.lastOpenWheelTime == 19; }},
        {"FreeWheelCount", [](UserProxy& p) { p.SetFreeWheelCount(2); }, [](const UserData& d, const SettingData&) { return d.freeWheelCount == 2; }},
        {"UsedWheelCount", [](UserProxy& p) { p.SetUsedWheelCount(1); }, [](const UserData& d, const SettingData&) { return d.usedWheelCount == 1; }},
        {"IsUpgradeWheel", [](UserProxy& p) { p.SetIsUpgradeWheel(true); }, [](const UserData& d, const SettingData&) { return d.isUpgradeWheel; }},
        {"WheelWeights", [](UserProxy& p) { p.SetWheelWeights({{3, 30}}); }, [](const UserData& d, const SettingData&) { return d.wheelWeights == std::map<std::int32_t, std::int32_t>{{3, 30}}; }},
        {"WheelRewardCount", [](UserProxy& p) { p.SetWheelRewardCount({9}); }, [](const UserData& d, const SettingData&) { return d.wheelRewardCount == std::vector<std::int32_t>{9}; }},
        {"DiffControlWinCnt", [](UserProxy& p) { p.SetDiffControlWinCnt(20); }, [](const UserData& d, const SettingData&) { return d.diffControlWinCnt == 20; }},
        {"PassStageNum", [](UserProxy& p) { p.SetPassStageNum(21); }, [](const UserData& d, const SettingData&) { return d.passStageNum == 21; }},
        {"GuideSessionEnd", [](UserProxy& p) { p.SetGuideSessionEnd(true); }, [](const UserData& d, const SettingData&) { return d.guideSessionEnd; }},
        {"IsViewChrisEnd", [](UserProxy& p) { p.SetIsViewChrisEnd(true); }, [](const UserData& d, const SettingData&) { return d.isViewChrisEnd; }},
        {"ViewNormalWinCount", [](UserProxy& p) { p.SetViewNormalWinCount(22); }, [](const UserData& d, const SettingData&) { return d.viewNormalWinCount == 22; }},
        {"UseHintCount", [](UserProxy& p) { p.SetUseHintCount(23); }, [](const UserData& d, const SettingData&) { return d.useHintCount == 23; }},
        {"UseUndoCount", [](UserProxy& p) { p.SetUseUndoCount(24); }, [](const UserData& d, const SettingData&) { return d.useUndoCount == 24; }},
        {"ChallengeStartCount", [](UserProxy& p) { p.SetChallengeStartCount(25); }, [](const UserData& d, const SettingData&) { return d.challengeStartCount == 25; }},
        {"LastContinueGameLogTimeStamp", [](UserProxy& p) { p.SetLastContinueGameLogTimeStamp(26); }, [](const UserData& d, const SettingData&) { return d.lastContinueGameLogTimeStamp == 26; }},
        {"TempMaxScore", [](UserProxy& p) { p.SetTempMaxScore(27); }, [](const UserData& d, const SettingData&) { return d.tempMaxScore == 27; }},
        {"SoundOpened", [](UserProxy& p) { p.SetSoundOpened(false); }, [](const UserData&, const SettingData& s) { return !s.soundOpened; }},
        {"MusicOpened", [](UserProxy& p) { p.SetMusicOpened(true); }, [](const UserData&, const SettingData& s) { return s.musicOpened; }},
        {"HasNewAward", [](UserProxy& p) { p.SetHasNewAward(true); }, [](const UserData&, const SettingData& s) { return s.hasNewAwards; }},
        {"GuideDiagonal", [](UserProxy& p) { p.SetGuideDiagonal(true); }, [](const UserData&, const SettingData& s) { return s.isGuideDiagonal; }},
        {"PopGDPR", [](UserProxy& p) { p.SetPopGDPR(false); }, [](const UserData&, const SettingData& s) { return !s.popGDPR; }},
        {"ShakeOpened", [](UserProxy& p) { p.SetShakeOpened(false); }, [](const UserData&, const SettingData& s) { return !s.shakeOpened; }},
        {"PopNoti", [](UserProxy& p) { p.SetPopNoti(true); }, [](const UserData&, const SettingData& s) { return s.popNoti; }},
        {"StageHintGuideCount", [](UserProxy& p) { p.SetStageHintGuideCount(2); }, [](const UserData&, const SettingData& s) { return s.stageHintGuideCount == 2; }},
        {"DarkMode", [](UserProxy& p) { p.SetDarkMode(true); }, [](const UserData&, const SettingData& s) { return s.darkMode; }},
    };
    for (const auto& c : cases) {
        const UserData userBefore = UserOnDisk();
        const SettingData settingBefore = SettingOnDisk();
        // Without this check, a row whose value was already there would pass even if its setter
        // wrote nothing.
        EXPECT_FALSE(c.onDisk(userBefore, settingBefore)) << c.name << " already held the value";
        c.set(*u);
        // Both records are read afresh from the file right after the setter, with no pause, quit
        // or save call in between.
        EXPECT_TRUE(c.onDisk(UserOnDisk(), SettingOnDisk())) << c.name << " did not reach the disk";
    }
}

TEST_F(UserProxyTest, LegacyRegistrationMigration) {
    // A saved registration time and stage, the stage expected after the start, and whether the two
    // flags should have been switched on.
    struct Case {
        std::int64_t regTime;
        int passStage;
        int expectStage;
        bool migrated;
    };
    // 1648133999 is the last registration time that is migrated. Migration raises the stage to at
    // least 3, so 1 and 2 become 3, while 3 and 7 stay. It also sets both flags.
    const std::vector<Case> cases = {
        {1648133999, 1, 3, true},
        {1648133999, 2, 3, true},
        {1648134000, 1, 1, false},  // one second later: left as it was
        {1600000000, 7, 7, true},   // many stages passed: kept
        {1648133999, 3, 3, true},
    };
    for (const auto& c : cases) {
        // Both flags are saved as false, so finding them true after the restart can only be the
        // work of the migration. This matters most for popGDPR, which is true by default.
        SaveUserJson({{"regTimeStamp", c.regTime}, {"passStageNum", c.passStage}, {"guideSessionEnd", false}, {"userId", "u1"}});
        SaveSettingJson({{"popGDPR", false}});
        UserProxy* u = Restart();
        EXPECT_EQ(u->RegTimeStamp(), c.regTime);
        EXPECT_EQ(u->PassStageNum(), c.expectStage) << c.regTime << "/" << c.passStage;
        EXPECT_EQ(u->GuideSessionEnd(), c.migrated) << c.regTime;
        EXPECT_EQ(u->PopGDPR(), c.migrated) << c.regTime;
        // The id shows that the saved record was loaded and not replaced by a new profile.
        EXPECT_EQ(u->UserId(), "u1");
        // Saved, not only held.
        EXPECT_EQ(UserOnDisk().passStageNum, c.expectStage);
        EXPECT_EQ(SettingOnDisk().popGDPR, c.migrated);
    }
}

TEST_F(UserProxyTest, ItemCountsSaturateInsteadOfWrapping) {
    UserProxy* u = Start();
    u->SetHintItemNum(0);
    // The setter receives -1. Stored in 16 unsigned bits that would turn into 65535 items, so it
    // is held at 0.
    u->SetHintItemNum(u->HintItemNum() - 1);  // spending with none left
    EXPECT_EQ(u->HintItemNum(), 0);
    u->SetUndoItemNum(65535);
    // The upper end is held as well: 65536 would wrap round to 0.
    u->SetUndoItemNum(u->UndoItemNum() + 1);
    EXPECT_EQ(u->UndoItemNum(), 65535);
    u->SetBombItemNum(-100000);
    EXPECT_EQ(u->BombItemNum(), 0);
    // The low 32 bits of this number are all zero, so cutting it to 16 or 32 bits would give 0. A
    // result of 65535 shows that the range check comes before any narrowing.
    u->SetSwapItemNum(1LL << 40);
    EXPECT_EQ(u->SwapItemNum(), 65535);
    EXPECT_EQ(UserOnDisk().hintItemNum, 0);
    EXPECT_EQ(UserOnDisk().undoItemNum, 65535);

    // Out-of-range counts in a saved file are refused, never cut into range: they keep their defaults.
    SaveUserJson({{"hintItemNum", 70000}, {"undoItemNum", -5}, {"bombItemNum", 65535}, {"userId", "u"}});
    u = Restart();
    EXPECT_EQ(u->HintItemNum(), 10);
    EXPECT_EQ(u->UndoItemNum(), 10);
    EXPECT_EQ(u->BombItemNum(), 65535);
}

TEST_F(UserProxyTest, AwardRedTipSentOnEveryWriteBeforeSaving) {
    UserProxy* u = Start();
    // The probe reads the setting from disk while the notification is being handled, which reveals
    // whether the save came before or after it.
    auto watch = std::make_shared<WatchMediator>(std::vector<std::string>{NotiName::UPDATE_AWARD_RED_TIP},
                                                 [this] { return SettingOnDisk().hasNewAwards ? "saved" : "unsaved"; });
    Quendra::GameFacade::Instance()->RegisterMediator(watch);
    u->SetHasNewAward(true);
    u->SetHasNewAward(false);  // false sends it too
    // The first notice finds the old false on disk. The second, sent for the change to false,
    // still finds the true saved by the first call. Both were therefore sent ahead of their own
    // save.
    EXPECT_EQ(watch->heard, (std::vector<std::string>{"update.award.red.tip unsaved", "update.award.red.tip saved"}));
    // The last value does reach the disk once the setter has returned.
    EXPECT_FALSE(SettingOnDisk().hasNewAwards);
}

TEST_F(UserProxyTest, EventEntryNoticeOnlyWhenViewChrisEndSetTrue) {
    UserProxy* u = Start();
    auto watch = std::make_shared<WatchMediator>(std::vector<std::string>{NotiName::UPDATE_EVENT_ENTRY_WHEN_END},
                                                 [this] { return UserOnDisk().isViewChrisEnd ? "saved" : "unsaved"; });
    Quendra::GameFacade::Instance()->RegisterMediator(watch);
    u->SetIsViewChrisEnd(false);
    // Unlike the award tip, setting false sends nothing here.
    EXPECT_TRUE(watch->heard.empty());
    u->SetIsViewChrisEnd(true);
    // Setting true again sends the notice again, as the setter does not compare with the old
    // value. By now the first true is on disk, hence "saved" in the second entry.
    u->SetIsViewChrisEnd(true);
    EXPECT_EQ(watch->heard, (std::vector<std::string>{"update.event.entry.when.end unsaved",
                                                      "update.event.entry.when.end saved"}));
    EXPECT_TRUE(UserOnDisk().isViewChrisEnd);
}

TEST_F(UserProxyTest, SoundAndMusicChangesReportedToAnalytics) {
    UserProxy* u = Start();
    // Done after the profile has started, so that the check below covers both the loading and this
    // call.
    Quendra::FirebaseManager::Instance()->Init();
    ASSERT_TRUE(servicestest::AnalyticsNames().empty());  // loading the settings reports nothing
    // The four calls mix sound and music in both directions, so the list checks the name chosen
    // for each value as well as the order.
    u->SetSoundOpened(false);
    u->SetMusicOpened(true);
    u->SetSoundOpened(true);
    u->SetMusicOpened(false);
    EXPECT_EQ(servicestest::AnalyticsNames(),
              (std::vector<std::string>{"Click_Sound_Off", "Click_Music_On", "Click_Sound_On", "Click_Music_Off"}));
}

TEST_F(UserProxyTest, AddedRevenueWaitsForItsSave) {
    UserProxy* u = Start();
    u->AddTaichiRevenue(0.5f);
    u->AddTaichiRevenue(0.5f);
    EXPECT_FLOAT_EQ(u->TaichiAdsRevenue(), 1.0f);
    // The two halves were held only in memory, so a restart without a save loses them.
    u = Restart();  // no pause, no quit
    EXPECT_FLOAT_EQ(u->TaichiAdsRevenue(), 0.0f);

    u->AddTaichiRevenue(0.25f);
    u->SaveGoogleAdsTaichiData();
    // The revenue has a file of its own beside the default save file.
    EXPECT_TRUE(std::filesystem::exists(dir + "/GoogleAdsTaichiData"));
    u = Restart();
    EXPECT_FLOAT_EQ(u->TaichiAdsRevenue(), 0.25f);
    // Clearing saves by itself: the file held 0.25, and no save call stands between this line and
    // the restart that reads 0.
    u->ClearTaichiRevenue();
    u = Restart();
    EXPECT_FLOAT_EQ(u->TaichiAdsRevenue(), 0.0f);
}

TEST_F(UserProxyTest, OneShotLogKeysAreAddedOnce) {
    UserProxy* u = Start();
    // The key must be absent at first, or the later check would not show that the add worked.
    EXPECT_FALSE(u->HasGuideLog("NewRegister"));
    u->AddGuideLog("NewRegister");
    u->AddGuideLog("NewRegister");
    u->AddLoginLog("day1");
    u->AddLoginLog("day1");
    EXPECT_TRUE(u->HasGuideLog("NewRegister"));
    EXPECT_TRUE(u->HasLoginLog("day1"));
    // The lists are compared whole, so a second copy of a key would fail the check even though the
    // lookups above would still pass.
    auto disk = OnDisk<Quendra::LogData>(UserProxy::LOG_DATA_SAVE_KEY);
    EXPECT_EQ(disk.guideLog, std::vector<std::string>{"NewRegister"});
    EXPECT_EQ(disk.loginLog, std::vector<std::string>{"day1"});
}

TEST_F(UserProxyTest, RefusedDuplicateLogKeyWritesItsLineWhenLoggingIsOn) {
    UserProxy* u = Start();
    Quendra::QuendraLog::enabled = true;
    // The first add comes before the capture starts, so the captured text holds the refused one
    // alone.
    u->AddGuideLog("k");
    testing::internal::CaptureStderr();
    u->AddGuideLog("k");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: Add guide log error: k\n");
}

TEST_F(UserProxyTest, OneBadFieldKeepsTheRestOfTheRecord) {
    // Starts from a complete default record, so that the values spoiled below are the only ones
    // the loader can complain about.
    nlohmann::json record = Quendra::UserData();
    record["hintItemNum"] = "lots";
    record["passStageNum"] = 4;
    record["userId"] = "u9";
    // The keys are numbers written as text. "x" is not one, so that entry alone is dropped and {1:
    // 5} stays.
    record["wheelWeights"] = {{"1", 5}, {"x", 2}};
    SaveUserJson(record);
    // The record is read during the restart, so the capture has to begin before it.
    testing::internal::CaptureStderr();
    UserProxy* u = Restart();
    std::string err = testing::internal::GetCapturedStderr();
    // The refused count takes its default, while the stage and the id next to it keep their saved
    // values.
    EXPECT_EQ(u->HintItemNum(), 10);
    EXPECT_EQ(u->PassStageNum(), 4);
    EXPECT_EQ(u->UserId(), "u9");
    EXPECT_EQ(u->WheelWeights(), (std::map<std::int32_t, std::int32_t>{{1, 5}}));
    EXPECT_NE(err.find("hintItemNum"), std::string::npos);
    EXPECT_NE(err.find("wheelWeights[\"x\"]"), std::string::npos) << err;
    // One line a refused value, and one for the copy of the file kept before the start-up write.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
    EXPECT_NE(err.find(".corrupt-"), std::string::npos) << err;
}

TEST_F(UserProxyTest, UnreadableSaveFileStartsANewProfile) {
    {
        // The inner block closes the stream, which flushes the bytes to the file before the
        // profile starts.
        std::ofstream out(dir + "/" + save::SaveFile::kDefaultFile, std::ios::binary);
        out << "\x01\x02 not a save file";
    }
    testing::internal::CaptureStderr();
    UserProxy* u = Start();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(u, nullptr);
    // A registration time of now means that a new player was made.
    EXPECT_EQ(u->RegTimeStamp(), kNow);
    EXPECT_EQ(u->HintItemNum(), 10);
    EXPECT_FALSE(err.empty());
    // The new profile has taken the place of the unreadable content, so the next run can load it.
    EXPECT_EQ(UserOnDisk().userId, u->UserId());
}

TEST_F(UserProxyTest, SavedRecordOfWrongShapeGivesDefaults) {
    // Valid JSON, but a list where an object with named fields is expected, so no field can be
    // taken from it.
    SaveUserJson(nlohmann::json::array({1, 2, 3}));
    testing::internal::CaptureStderr();
    UserProxy* u = Restart();
    // The messages are captured only to keep them out of the test output; their text is not
    // checked.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(u->PassStageNum(), 1);
    // With no saved time to keep, the player is registered anew at the current time.
    EXPECT_EQ(u->RegTimeStamp(), kNow);
}
