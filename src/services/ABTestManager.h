#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/save/SaveFile.h"
#include "tables/Table.h"

namespace Parlow::Scripts::Game {

// One running A/B test of the player.
struct ABTestParam {
    std::string abTestName;
    std::int32_t groupId = 0;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;

    // "<name>_<group>".
    std::string ToString() const;
};
SAVE_RECORD(ABTestParam, abTestName, groupId, startTime, endTime)

// Places the player into a group of each A/B test of the A/B table and keeps the running tests in
// the encrypted file "/TestData". The group is a pure function of the test's salt and the player's id.
class ABTestManager : public Quendra::Singleton<ABTestManager> {
public:
    static constexpr const char* SAVE_ABTEST_KEY = "save.abtest.key";
    static constexpr const char* TEST_DATA_FILE = "/TestData";
    // Where the file's password comes from: this environment variable, else this key of the settings
    // file, else a secret made on first run and kept in the data folder under SECRET_FILE.
    static constexpr const char* PASSWORD_ENV = "QUENDRA_ABTEST_PASSWORD";
    static constexpr const char* PASSWORD_SETTING = "abtest_password";
    static constexpr const char* SECRET_FILE = ".abtest_password";

    void Init() override;

    // The group of the running test named abTestName + "_android"; -1 when none.
    std::int32_t GetGroupId(const std::string& abTestName) const;
    // "-1" without running tests, else every running test's "<name>_<group>" joined by ",".
    std::string GetActiveABTestGroupTag() const;
    // Drops the running tests whose period is over, saving after each removal.
    void CheckOutofDataABTests();
    // Developer command: every running test gets this group; saved.
    void ChangeABTest(std::int32_t groupId);
    const std::vector<ABTestParam>& ProcessingABTests() const { return mProcessingABTests; }

    void LoadABTests();
    void ParseConfigGenerateAllTests();
    // The first running test of that exact name, or null.
    ABTestParam* FindParam(const std::string& abTestName);
    bool IsRegTimeInAbTestDate(std::int64_t startTime, std::int64_t endTime) const;
    bool IsABTestOutofDate(std::int64_t startTimeStamp, std::int64_t endTimeStamp) const;
    void RemoveOutofDateABTest(const std::string& abTestName);
    void AddNewABTest(const std::string& abTestName, const std::string& salt, const std::vector<std::int32_t>& groupRates,
                      std::int64_t startTime, std::int64_t endTime);
    void SaveABTests();

    // 0 to 99 from the MD5 of salt + userId.
    static std::int32_t GenerateGroupNumIn100(const std::string& salt, const std::string& userId);
    // One half-open section [from, to) per rate, in order.
    static std::vector<std::pair<std::int32_t, std::int32_t>> GenerateGroupSections(const std::vector<std::int32_t>& groupRates);
    // The index of the first section holding n; 0 when none does.
    static std::int32_t GenerateFinalGroupIdByGroupRate(std::int32_t groupNumIn100, const std::vector<std::int32_t>& groupRates);
    // The upper-case hexadecimal MD5 of a text's bytes.
    static std::string Md5Hex(const std::string& text);

    const save::Settings& TestDataSettings() const { return mTestDataSettings; }
    // The A/B table read by Init: the loaded table set unless a test set its own.
    void SetTablesForTests(std::shared_ptr<const QuendraTable::Table> tables) { mTables = std::move(tables); }

private:
    friend class Quendra::Singleton<ABTestManager>;
    ABTestManager() = default;
    static std::string ResolvePassword();

    std::shared_ptr<const QuendraTable::Table> mTables;
    save::Settings mTestDataSettings;
    // False without a password: the encrypted file is neither read nor written.
    bool mStoreUsable = true;
    std::vector<ABTestParam> mProcessingABTests;
};

}  // namespace Parlow::Scripts::Game
