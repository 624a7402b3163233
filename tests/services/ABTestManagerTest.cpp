// A/B groups: the MD5 grouping (expected values computed with md5sum), sections, the enrolment and
// period rules, the tag, and the encrypted file with its password taken from the settings.
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame/TimeTool.h"
#include "profile/ProfileFixture.h"
#include "services/ABTestManager.h"
#include "services/GameSettings.h"

using Parlow::Scripts::Game::ABTestManager;
using Parlow::Scripts::Game::ABTestParam;

namespace {

// Checks how players are put into A/B groups and how those enrolments carry over from run to run.
// The first two tests call the plain grouping functions: an MD5 of salt and player id gives a
// number below 100, and the rates cut that range into sections. The other tests use a fixture that
// builds a table in memory, hands it to the manager and lets Init enrol the player. A restart on
// the same data folder then shows what the encrypted file kept. The table has to be set before
// Init, and the password source has to be in place before the manager is started.
struct Md5Case {
    const char* salt;
    const char* userId;
    int groupNum;  // last two decimal digits of the first six hex digits of md5(salt + userId)
};

// printf %s "<salt><userId>" | md5sum
const std::vector<Md5Case> kMd5Cases = {
    {"qdr-numgen-0417", "player-001", 51},  // 53de1f = 5496351
    {"saltA", "12345", 66},                 // fa8c1a = 16419866
    {"saltB", "user-9", 73},                // a34b69 = 10701673
    {"salt-two", "447828", 18},             // 000012 = 18
    {"salt-low", "1508340", 0},             // 000007 = 7: a single decimal digit gives 0
};

// Worked case: the first six hex digits 53de1f are 5496351, whose last two decimal digits give 51.
// The literals were computed outside the program, so a change of salt order, digit count or
// modulus shows up here instead of silently moving players to other groups.
TEST(ABTestGrouping, GroupNumberComesFromTheMd5OfSaltAndPlayerId) {
    for (const auto& c : kMd5Cases)
        EXPECT_EQ(ABTestManager::GenerateGroupNumIn100(c.salt, c.userId), c.groupNum) << c.salt << c.userId;
    // The digest is expected in upper case. Salt and id are joined with nothing between them, as
    // the second digest shows.
    EXPECT_EQ(ABTestManager::Md5Hex("x"), "9DD4E461268C8034F5C8564E155C67A6");
    EXPECT_EQ(ABTestManager::Md5Hex("qdr-numgen-0417player-001"), "53DE1F618E9AD835F1ABAD5C670E09AB");
}

// Sections are half open, so a number equal to an upper bound belongs to the next group: with {50,
// 50}, 49 is in group 0 and 50 in group 1.
TEST(ABTestGrouping, SectionsFollowTheRatesAndNumbersPastThemGetGroupZero) {
    using M = ABTestManager;
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(0, {50, 50}), 0);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(49, {50, 50}), 0);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(50, {50, 50}), 1);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(99, {50, 50}), 1);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(59, {30, 30}), 1);
    // The rates add up to 60 only, so 60 to 99 lie past the last section. Those players get group
    // 0 and are counted together with the ones from 0 to 29.
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(60, {30, 30}), 0);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(99, {30, 30}), 0);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(33, {34, 33, 33}), 0);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(34, {34, 33, 33}), 1);
    EXPECT_EQ(M::GenerateFinalGroupIdByGroupRate(67, {34, 33, 33}), 2);
    // Each section starts where the one before it ends: 0 + 34 = 34, 34 + 33 = 67, 67 + 33 = 100.
    EXPECT_EQ(M::GenerateGroupSections({34, 33, 33}),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 34}, {34, 67}, {67, 100}}));
}

// Gives each test a player, a password in the environment and a settings folder inside the test's
// own data folder. Helpers start the manager on a table, restart it on the same files and read the
// encrypted file back past the cache.
class ABTestTest : public ProfileTest {
protected:
    // The password used unless a test changes the variable or removes it. FileList takes it as its
    // default, so a test with another password source must pass its own.
    static constexpr const char* kPassword = "Tq7#pL2!vX9&mZ4e";

    void SetUp() override {
        // The base set-up comes first because the settings folder below is built from dir.
        ProfileTest::SetUp();
        configDir = dir + "/config";
        ::setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        ::setenv(ABTestManager::PASSWORD_ENV, kPassword, 1);
        user = Start();
        user->SetUserId("player-001");
        // Registered one day before now, which lies inside the default period of Row, so a plain
        // row admits this player.
        user->SetRegTimeStamp(kNow - 86400);
    }
    void TearDown() override {
        ::unsetenv(ABTestManager::PASSWORD_ENV);
        ::unsetenv("XDG_CONFIG_HOME");
        // The base class cleans up last, after both variables are gone. They belong to the whole
        // process and would otherwise reach the tests that run next.
        ProfileTest::TearDown();
    }

    // Builds a row that admits the fixture's player unless an argument says otherwise:
    // registration during 2025, no platform limit, no immediate close, and a personal period of
    // 86400 seconds, one day.
    static QuendraTable::Tab_Abtest Row(const std::string& name, const std::string& salt, std::vector<std::int32_t> rates,
                                        const std::string& start = "2025-01-01 00:00:00",
                                        const std::string& end = "2025-12-31 23:59:59", const std::string& platform = "",
                                        int immediateClose = 0, int persist = 86400) {
        QuendraTable::Tab_Abtest r;
        r.ABTestName = name;
        r.Salt = salt;
        r.GroupRate = std::move(rates);
        r.StartTime = start;
        r.EndTime = end;
        r.Platform = platform;
        r.ImmediateClose = immediateClose;
        r.PersistTime = persist;
        return r;
    }

    // Starts the manager on the given rows. The order of the rows matters to callers, since
    // running tests and the tag are expected in that same order.
    ABTestManager* Manager(const std::vector<QuendraTable::Tab_Abtest>& rows) {
        auto t = std::make_shared<QuendraTable::Table>();
        for (const auto& r : rows) t->AbtestByABTestName.Set(r.ABTestName, r);
        // Kept in the fixture so that RestartManager can hand the same table to the next run.
        tables = t;
        auto* m = ABTestManager::Instance();
        m->SetTablesForTests(tables);
        // Init is what loads the stored tests and enrols the player, so the table has to be in
        // place before it.
        m->Init();
        return m;
    }
    // A new run on the same data folder, with the same table.
    ABTestManager* RestartManager(std::int64_t now) {
        // Only the manager is handed back; the fixture's user keeps the pointer it had before the
        // restart. A test that needs the player afterwards should take the result of Restart
        // itself.
        Quendra::UserProxy* u = Restart(now);
        (void)u;
        auto* m = ABTestManager::Instance();
        m->SetTablesForTests(tables);
        m->Init();
        return m;
    }
    // Reads the stored tests from disk. With the cache dropped, the result shows what was really
    // written; a password that does not fit the file gives the empty default list.
    std::vector<ABTestParam> FileList(const std::string& password = kPassword) {
        save::SaveFile::ResetCache();
        return save::SaveFile::Load<std::vector<ABTestParam>>(ABTestManager::SAVE_ABTEST_KEY, {},
                                                               save::Settings(ABTestManager::TEST_DATA_FILE, password));
    }
    std::string RawFile() {
        // The file name is appended without a separator, so the constant has to bring its own.
        // SECRET_FILE is joined with a slash instead.
        std::ifstream in(dir + ABTestManager::TEST_DATA_FILE, std::ios::binary);
        // The empty braces make the end-of-stream iterator, so the whole file is read, encrypted
        // bytes included. A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string configDir;
    Quendra::UserProxy* user = nullptr;
    std::shared_ptr<QuendraTable::Table> tables;
};

TEST_F(ABTestTest, APlayerEntersEveryAdmittingTestWithItsGroup) {
    auto* m = Manager({Row("gen_android", "qdr-numgen-0417", {50, 50}), Row("colors_android", "saltA", {30, 30, 40})});
    // 51 -> second half; 66 -> [60, 100): third section.
    EXPECT_EQ(m->GetGroupId("gen"), 1);
    // The group was fixed at enrolment, so the new id does not move the running tests. The next
    // line therefore works out the group for this id directly.
    user->SetUserId("12345");
    EXPECT_EQ(ABTestManager::GenerateFinalGroupIdByGroupRate(ABTestManager::GenerateGroupNumIn100("saltA", "12345"), {30, 30, 40}), 2);
    EXPECT_EQ(m->GetGroupId("missing"), -1);
    EXPECT_EQ(m->GetGroupId("gen_android"), -1);  // the name is asked without its platform suffix
    EXPECT_EQ(m->GetActiveABTestGroupTag(), "gen_android_1,colors_android_" + std::to_string(m->GetGroupId("colors")));
    ASSERT_EQ(m->ProcessingABTests().size(), 2u);
    // Without immediate close the period is the player's own: it starts at enrolment and lasts
    // PersistTime, here one day.
    EXPECT_EQ(m->ProcessingABTests()[0].startTime, kNow);
    EXPECT_EQ(m->ProcessingABTests()[0].endTime, kNow + 86400);
}

// The four rows differ only in platform, and the rate {100} puts any player in group 0, so the tag
// shows exactly which rows were let in.
TEST_F(ABTestTest, IosAndAmazonRowsNeverRunEmptyAndAndroidDo) {
    auto* m = Manager({Row("a_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "ios"),
                       Row("b_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "amazon"),
                       Row("c_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", ""),
                       Row("d_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "android")});
    EXPECT_EQ(m->GetActiveABTestGroupTag(), "c_android_0,d_android_0");
}

// Both ends of the period are inclusive: a registration on the very second of start or end counts,
// one second outside does not.
TEST_F(ABTestTest, RegistrationAtEitherEndOfTheTablePeriodIsAdmitted) {
    const std::int64_t start = Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-01-01 00:00:00");
    const std::int64_t end = Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-12-31 23:59:59");
    const std::vector<std::pair<std::int64_t, bool>> cases = {
        {start, true}, {end, true}, {start - 1, false}, {end + 1, false}, {start + 100, true}};
    for (auto [reg, admitted] : cases) {
        // An enrolment stored by the case before would be read back and hide a refusal, so each
        // case begins without the file.
        save::SaveFile::DeleteFile(save::Settings(ABTestManager::TEST_DATA_FILE, kPassword));
        user->SetRegTimeStamp(reg);
        // The registration time is set before the restart and has to survive it, because Manager
        // enrols the player in the new run.
        user = Restart();
        auto* m = Manager({Row("t_android", "s", {100})});
        // With the rate {100} an admitted player has group 0 and a refused one gets -1, so
        // comparing with 0 tells the two apart.
        EXPECT_EQ(m->GetGroupId("t") == 0, admitted) << reg;
    }
}

// Immediate-close rows set two conditions: the registration and the present moment must both lie
// inside the table period.
TEST_F(ABTestTest, ImmediateCloseTestsRunOnlyInsideTheirTablePeriod) {
    // Registered inside the later row's period, but now (7 March) lies outside it: not entered.
    user->SetRegTimeStamp(Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-06-10 00:00:00"));
    auto* m = Manager({Row("open_android", "s", {100}, "2025-03-01 00:00:00", "2025-03-31 00:00:00", "", 1),
                       Row("later_android", "s", {100}, "2025-06-01 00:00:00", "2025-06-30 00:00:00", "", 1)});
    // The first row fails on registration, 10 June being outside March. The second holds the
    // registration but not the present, so neither is entered.
    ASSERT_EQ(m->ProcessingABTests().size(), 0u);
    user->SetRegTimeStamp(Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-03-05 00:00:00"));
    // Goes through the table again in the same run, now with a registration inside March.
    m->ParseConfigGenerateAllTests();
    ASSERT_EQ(m->ProcessingABTests().size(), 1u);
    EXPECT_EQ(m->ProcessingABTests()[0].abTestName, "open_android");
    // The table's own period, not one that starts now.
    EXPECT_EQ(m->ProcessingABTests()[0].startTime, Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-03-01 00:00:00"));
    EXPECT_EQ(m->ProcessingABTests()[0].endTime, Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-03-31 00:00:00"));
}

TEST_F(ABTestTest, AnEndedPeriodIsDroppedAtTheNextGameStartAndSaved) {
    auto* m = Manager({Row("t_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "", 0, 3600)});
    ASSERT_EQ(m->GetGroupId("t"), 0);
    // The period ends at kNow + 3600, so 3601 seconds puts the clock one second past it.
    eng->clock().Advance(3601);
    m->CheckOutofDataABTests();
    EXPECT_EQ(m->GetGroupId("t"), -1);
    EXPECT_EQ(m->GetActiveABTestGroupTag(), "-1");
    // The removal has reached the disk. The start-up case in the next test differs: there the
    // entry stays in the file.
    EXPECT_TRUE(FileList().empty());
}

TEST_F(ABTestTest, AnEndedTestFoundAtStartUpIsDroppedWithoutASave) {
    Manager({Row("t_android", "s", {100}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "", 0, 3600)});
    ASSERT_EQ(FileList().size(), 1u);
    auto* m = RestartManager(kNow + 7200);
    // The row would still admit this player by registration date, yet the ended test is not
    // entered again during this start.
    EXPECT_EQ(m->GetGroupId("t"), -1);
    EXPECT_EQ(FileList().size(), 1u);  // the removal waits for the next save
}

TEST_F(ABTestTest, TheDeveloperCommandSetsEveryGroupAndSaves) {
    auto* m = Manager({Row("a_android", "s", {100}), Row("b_android", "t", {100})});
    // The number is taken as it is, not fitted to the rates: both rows have a single section, and
    // still group 2 is set and stored.
    m->ChangeABTest(2);
    EXPECT_EQ(m->GetActiveABTestGroupTag(), "a_android_2,b_android_2");
    auto stored = FileList();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].groupId, 2);
}

TEST_F(ABTestTest, TheTestsAreKeptEncryptedAndReadBackNextRun) {
    Manager({Row("gen_android", "qdr-numgen-0417", {50, 50})});
    const std::string raw = RawFile();
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("gen_android"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the marker.
    EXPECT_EQ(raw.rfind("SAVEAES1", 0), 0u);
    auto* m = RestartManager(kNow + 60);
    ASSERT_EQ(m->ProcessingABTests().size(), 1u);
    // Kept, not re-enrolled: the period started in the first run.
    EXPECT_EQ(m->ProcessingABTests()[0].startTime, kNow);
    EXPECT_EQ(m->GetGroupId("gen"), 1);
}

TEST_F(ABTestTest, AFileThatDoesNotDecryptCountsAsNoTestsAndTheSecretIsNeverLogged) {
    // The period of 100 seconds is still running at the restart 50 seconds later. Had the old file
    // been read, the start time would be kNow, which makes kNow + 50 proof of a new enrolment.
    Manager({Row("gen_android", "qdr-numgen-0417", {50, 50}, "2025-01-01 00:00:00", "2025-12-31 23:59:59", "", 0, 100)});
    const std::string other = "another-Pass#123";
    ::setenv(ABTestManager::PASSWORD_ENV, other.c_str(), 1);
    testing::internal::CaptureStderr();
    auto* m = RestartManager(kNow + 50);
    const std::string err = testing::internal::GetCapturedStderr();
    // Nothing read: the player is enrolled afresh, with a new period.
    ASSERT_EQ(m->ProcessingABTests().size(), 1u);
    EXPECT_EQ(m->ProcessingABTests()[0].startTime, kNow + 50);
    EXPECT_EQ(err.find(kPassword), std::string::npos);
    EXPECT_EQ(err.find(other), std::string::npos);
    // The new enrolment was written under the new password, so the next run can read it.
    EXPECT_EQ(FileList(other).size(), 1u);
}

TEST_F(ABTestTest, ThePasswordComesFromTheSettingsFileWhenNoVariableIsSet) {
    ::unsetenv(ABTestManager::PASSWORD_ENV);
    std::filesystem::create_directories(configDir + "/quendra");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the manager looks for it.
    std::ofstream(configDir + "/quendra/settings.json") << R"({"abtest_password": "from-the-file-1!"})";
    Manager({Row("t_android", "s", {100})});
    EXPECT_EQ(FileList("from-the-file-1!").size(), 1u);
    // Reading with the other password finds nothing, which shows that the file's password was
    // really used and not a fixed one.
    EXPECT_TRUE(FileList(kPassword).empty());
}

TEST_F(ABTestTest, WithoutASettingASecretIsMadeOnceAndKeptForTheUserOnly) {
    ::unsetenv(ABTestManager::PASSWORD_ENV);
    Manager({Row("t_android", "s", {100})});
    const std::string secretFile = dir + "/" + ABTestManager::SECRET_FILE;
    ASSERT_TRUE(std::filesystem::exists(secretFile));
    struct stat st {};
    ASSERT_EQ(::stat(secretFile.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(secretFile);
    std::string secret;
    std::getline(in, secret);
    EXPECT_EQ(secret.size(), 16u);
    // The 16 characters on the first line are the password itself, with no further step between
    // the secret file and the encrypted one.
    EXPECT_EQ(FileList(secret).size(), 1u);
    // The next run uses the same secret and reads the tests back.
    auto* m = RestartManager(kNow + 10);
    ASSERT_EQ(m->ProcessingABTests().size(), 1u);
    EXPECT_EQ(m->ProcessingABTests()[0].startTime, kNow);
}

TEST_F(ABTestTest, AMissingFileMeansNoRunningTests) {
    auto* m = Manager({});
    EXPECT_TRUE(m->ProcessingABTests().empty());
    EXPECT_EQ(m->GetActiveABTestGroupTag(), "-1");
}

// The secret is the key of the encrypted file: one that cannot be used as it stands is refused and
// reported, never replaced, and the encrypted file is left as it is for a later run.
TEST_F(ABTestTest, ASecretThatCannotBeUsedIsRefusedAndNeverReplaced) {
    ::unsetenv(ABTestManager::PASSWORD_ENV);
    Manager({Row("t_android", "s", {100})});  // a first run makes the secret and the file
    const std::string secretFile = dir + "/" + ABTestManager::SECRET_FILE;
    // A path beside the data folder, not in it. The link points to an ordinary readable file, so
    // only the link itself can be the ground for refusal.
    const std::string outside = dir + "-elsewhere";
    std::ofstream(outside) << "any file at all";
    const std::string sealed = RawFile();
    struct Case {
        const char* what;
        // Puts something unusable at the secret's path. A failed ASSERT in here leaves the lambda
        // only, and the loop goes on.
        std::function<void()> spoil;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a symbolic link", [&] { ASSERT_EQ(::symlink(outside.c_str(), secretFile.c_str()), 0); }, "symbolic link"},
        {"a folder", [&] { std::filesystem::create_directory(secretFile); }, "not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(secretFile.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The path has to be free before spoil runs, since neither a link nor a FIFO can be
        // created over an existing file.
        std::filesystem::rename(secretFile, secretFile + ".kept");
        c.spoil();
        testing::internal::CaptureStderr();
        // In the FIFO case a plain blocking open for reading would wait for a writer and hang the
        // test, so reaching the next line matters as well.
        auto* m = RestartManager(kNow + 10);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find("not replaced"), std::string::npos) << err;
        EXPECT_EQ(m->ProcessingABTests().size(), 1u) << "the groups still run for this run";
        // Compared byte by byte with the copy taken before the loop: a file rewritten under some
        // other key would differ.
        EXPECT_EQ(RawFile(), sealed) << "the encrypted file is neither replaced nor set aside";
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("TestData.corrupt-"), std::string::npos);
        // Also takes away a folder. For a link it removes the link and leaves its target alone.
        std::filesystem::remove_all(secretFile);
        std::filesystem::rename(secretFile + ".kept", secretFile);
    }
    std::filesystem::remove(outside);
    // With the secret back, the next run reads its tests again.
    EXPECT_EQ(RestartManager(kNow + 20)->ProcessingABTests()[0].startTime, kNow);
}

TEST_F(ABTestTest, AnExistingSecretIsMadeReadableByItsOwnerOnly) {
    ::unsetenv(ABTestManager::PASSWORD_ENV);
    Manager({Row("t_android", "s", {100})});
    const std::string secretFile = dir + "/" + ABTestManager::SECRET_FILE;
    // The order matters: 0644 is tightened to 0600 and the secret still works, and only then is it
    // made unreadable.
    for (mode_t mode : {0644, 0000}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(secretFile.c_str(), mode), 0);
        testing::internal::CaptureStderr();
        auto* m = RestartManager(kNow + 10);
        const std::string err = testing::internal::GetCapturedStderr();
        struct stat st {};
        ASSERT_EQ(::stat(secretFile.c_str(), &st), 0);
        // Root can read a file whatever its mode, so under root the 0000 case takes the path
        // below, where the mode is corrected and the tests are read.
        if (mode == 0000 && ::geteuid() != 0) {
            // Unreadable: refused and reported, left as it is.
            EXPECT_NE(err.find("cannot read the secret"), std::string::npos) << err;
            EXPECT_EQ(st.st_mode & 0777, 0u);
            // Gives the owner access again, so the secret is not left unreadable after the refusal
            // has been checked.
            ASSERT_EQ(::chmod(secretFile.c_str(), 0600), 0);
            continue;
        }
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(m->ProcessingABTests().size(), 1u);
        EXPECT_EQ(m->ProcessingABTests()[0].startTime, kNow) << "the same secret read the file";
    }
}

}  // namespace
