/*
 * Places the player into a group of each A/B test whose registration window covers their
 * registration time, and keeps the list of running tests across launches. Init resolves the
 * password, loads the stored list, then walks the table to start tests that are not yet running
 * and drop the expired ones it meets. A new test's group comes from a hash of salt and user id,
 * mapped onto the table's rates, and is then stored, so later changes to the rates leave a running
 * test alone. All queries and edits work on the one in-memory list, and saving writes that whole
 * list.
 */
#include "ABTestManager.h"

#include <openssl/evp.h>

#include <cstdio>

#include "frame/GameFacade.h"
#include "frame/TimeTool.h"
#include "platform/engine/Log.h"
#include "profile/UserProxy.h"
#include "services/GameSettings.h"
#include "tables/TableManager.h"

namespace Parlow::Scripts::Game {

std::string ABTestParam::ToString() const { return abTestName + "_" + std::to_string(groupId); }

std::string ABTestManager::ResolvePassword() {
    if (auto set = Quendra::GameSettings::Get(PASSWORD_ENV, PASSWORD_SETTING)) return *set;
    return Quendra::GameSettings::GetOrCreateLocalSecret(SECRET_FILE, 16);
}

// The order matters: the settings must hold the password before the load uses them, and the stored
// list must be in place before the table is parsed. Otherwise each running test would look new and
// get a fresh group and period.
void ABTestManager::Init() {
    Singleton::Init();
    const std::string password = ResolvePassword();
    mStoreUsable = !password.empty();
    if (!mStoreUsable)
        engine::LogError("ab test: no secret for ", TEST_DATA_FILE, "; its groups are made for this run only and the file is left alone");
    mTestDataSettings = save::Settings(TEST_DATA_FILE, password);
    LoadABTests();
    ParseConfigGenerateAllTests();
}

void ABTestManager::LoadABTests() {
    // A file that cannot be decrypted reads as absent: no running tests.
    if (mStoreUsable && save::SaveFile::KeyExists(SAVE_ABTEST_KEY, mTestDataSettings))
        mProcessingABTests = save::SaveFile::Load<std::vector<ABTestParam>>(SAVE_ABTEST_KEY, {}, mTestDataSettings);
}

// A table set given through SetTablesForTests wins over the loaded one; with neither, the stored
// list stays as it is.
void ABTestManager::ParseConfigGenerateAllTests() {
    auto tables = mTables ? mTables : Quendra::Table::TableManager::CurrentTable();
    if (!tables) return;
    for (const auto& [name, row] : tables->AbtestByABTestName) {
        // An empty platform, or one other than these two, lets the row through.
        if (!row.Platform.empty() && (row.Platform == "ios" || row.Platform == "amazon")) continue;
        const std::int64_t start = Quendra::TimeTool::ConvertDateStringToTimeStamp(row.StartTime);
        const std::int64_t end = Quendra::TimeTool::ConvertDateStringToTimeStamp(row.EndTime);
        // The row's window is compared with the registration time, not with the current time, so a
        // player who registered inside it can still enter the test later.
        if (!IsRegTimeInAbTestDate(start, end)) continue;
        if (ABTestParam* running = FindParam(row.ABTestName)) {
            // Not saved here: the next save writes the list.
            if (IsABTestOutofDate(running->startTime, running->endTime)) RemoveOutofDateABTest(row.ABTestName);
            continue;
        }
        const std::int64_t now = Quendra::TimeTool::GetCurTimeStamp();
        // Unless ImmediateClose is 1, the period runs from now for PersistTime and may outlast the
        // table's window. With a window of 100 to 200, now 150 and PersistTime 500, it is 150 to
        // 650; with ImmediateClose 1 it is 100 to 200, and nothing is added once 200 has passed.
        if (row.ImmediateClose != 1) {
            AddNewABTest(row.ABTestName, row.Salt, row.GroupRate, now, now + row.PersistTime);
        } else if (now >= start && now <= end) {
            AddNewABTest(row.ABTestName, row.Salt, row.GroupRate, start, end);
        }
    }
}

// The pointer leads into the vector, so adding or erasing a test can invalidate it; use it before
// either happens.
ABTestParam* ABTestManager::FindParam(const std::string& abTestName) {
    for (auto& p : mProcessingABTests)
        if (p.abTestName == abTestName) return &p;
    return nullptr;
}

bool ABTestManager::IsRegTimeInAbTestDate(std::int64_t startTime, std::int64_t endTime) const {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // Without a user the registration time counts as 0, which only a window that covers 0 accepts.
    // Both ends of the window are inclusive.
    const std::int64_t reg = user ? user->RegTimeStamp() : 0;
    return reg >= startTime && reg <= endTime;
}

bool ABTestManager::IsABTestOutofDate(std::int64_t startTimeStamp, std::int64_t endTimeStamp) const {
    const std::int64_t now = Quendra::TimeTool::GetCurTimeStamp();
    // Both ends still count as running: for a period of 100 to 200, the times 100 and 200 are
    // inside, 99 and 201 are out. A clock set back to before the start therefore also ends a test.
    return endTimeStamp < now || now < startTimeStamp;
}

void ABTestManager::RemoveOutofDateABTest(const std::string& abTestName) {
    for (auto it = mProcessingABTests.begin(); it != mProcessingABTests.end(); ++it) {
        if (it->abTestName == abTestName) {
            // Erasing invalidates the iterator, so the loop must end here; only the first match
            // goes.
            mProcessingABTests.erase(it);
            return;
        }
    }
}

void ABTestManager::AddNewABTest(const std::string& abTestName, const std::string& salt,
                                 const std::vector<std::int32_t>& groupRates, std::int64_t startTime,
                                 std::int64_t endTime) {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // Without a user the id is empty and the group then depends on the salt alone.
    const std::string userId = user ? user->UserId() : std::string();
    ABTestParam p;
    p.abTestName = abTestName;
    p.groupId = GenerateFinalGroupIdByGroupRate(GenerateGroupNumIn100(salt, userId), groupRates);
    p.startTime = startTime;
    p.endTime = endTime;
    mProcessingABTests.push_back(std::move(p));
    SaveABTests();
}

void ABTestManager::SaveABTests() {
    if (mStoreUsable) save::SaveFile::Save(SAVE_ABTEST_KEY, mProcessingABTests, mTestDataSettings);
}

std::int32_t ABTestManager::GetGroupId(const std::string& abTestName) const {
    // The suffix is added here, so callers pass the bare name, while FindParam needs the full one.
    const std::string wanted = abTestName + "_android";
    for (const auto& p : mProcessingABTests)
        if (p.abTestName == wanted) return p.groupId;
    return -1;
}

std::string ABTestManager::GetActiveABTestGroupTag() const {
    if (mProcessingABTests.empty()) return "-1";
    std::string tag;
    // Groups 0 and 2 of tests "a" and "b" give "a_0,b_2".
    for (std::size_t i = 0; i < mProcessingABTests.size(); ++i) {
        if (i) tag += ',';
        tag += mProcessingABTests[i].ToString();
    }
    return tag;
}

void ABTestManager::CheckOutofDataABTests() {
    for (std::size_t i = 0; i < mProcessingABTests.size();) {
        const auto& p = mProcessingABTests[i];
        if (IsABTestOutofDate(p.startTime, p.endTime)) {
            // The next test slides into slot i, so the index stays put. The reference p no longer
            // means this test after the erase.
            mProcessingABTests.erase(mProcessingABTests.begin() + static_cast<std::ptrdiff_t>(i));
            SaveABTests();
        } else {
            ++i;
        }
    }
}

void ABTestManager::ChangeABTest(std::int32_t groupId) {
    for (auto& p : mProcessingABTests) p.groupId = groupId;
    SaveABTests();
}

std::string ABTestManager::Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // A failed digest gives an empty text, which GenerateGroupNumIn100 turns into 0.
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
        // High half of the byte first, so the 16 bytes of an MD5 become 32 digits.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::int32_t ABTestManager::GenerateGroupNumIn100(const std::string& salt, const std::string& userId) {
    const std::string hex = Md5Hex(salt + userId);
    if (hex.size() < 6) return 0;
    // Six hexadecimal digits are at most 16777215, which fits a long on every platform.
    const long value = std::stol(hex.substr(0, 6), nullptr, 16);
    const std::string dec = std::to_string(value);
    if (dec.size() < 2) return 0;
    // The last two decimal digits are the number: "FFFFFF" is 16777215 and gives 15, while
    // "0003ED" is 1005 and gives "05", so 5. Values below 10 have already returned 0. Changing any
    // step here would move players to other groups in tests started later.
    return std::stoi(dec.substr(dec.size() - 2)) % 100;
}

std::vector<std::pair<std::int32_t, std::int32_t>> ABTestManager::GenerateGroupSections(
    const std::vector<std::int32_t>& groupRates) {
    std::vector<std::pair<std::int32_t, std::int32_t>> sections;
    std::int32_t from = 0;
    for (std::int32_t r : groupRates) {
        // Rates 50, 30, 20 give [0, 50), [50, 80) and [80, 100). A rate of 0 gives an empty
        // section that no number can fall into.
        sections.emplace_back(from, from + r);
        from += r;
    }
    return sections;
}

std::int32_t ABTestManager::GenerateFinalGroupIdByGroupRate(std::int32_t groupNumIn100,
                                                             const std::vector<std::int32_t>& groupRates) {
    const auto sections = GenerateGroupSections(groupRates);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (groupNumIn100 >= sections[i].first && groupNumIn100 < sections[i].second) return static_cast<std::int32_t>(i);
    // Rates that add up to less than 100 leave the rest to group 0: with 10 and 10, the number 35
    // lands here.
    return 0;
}

}  // namespace Parlow::Scripts::Game
