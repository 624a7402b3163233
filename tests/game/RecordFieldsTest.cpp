// Every saved record of the game reads with one policy: a field that is missing, of the wrong kind or
// out of range keeps its default with one line naming the file and the field, the rest is kept.
// Boards and undo stacks beyond what play can produce are refused; a malformed cell is emptied.
#include <gtest/gtest.h>

#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "game/GameRecords.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "profile/ProfileFixture.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"

using namespace QuendraGame;
using Quendra::MTColor;
using Quendra::NumGridData;

namespace {

// One way to spoil a record: bad is written over the field, and why is a piece of text the error
// line must contain. A field refused for some other reason than the one meant therefore fails its
// case.
struct BadField {
    const char* field;
    nlohmann::json bad;  // null: the field is removed
    const char* why;
};

class RecordFieldsTest : public ProfileTest {
protected:
    // Used on captured stderr with '\n', so the result is the number of complete error lines.
    int Count(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

    // Stores the sample with one field spoilt, reads it back as the game does and checks the policy.
    template <class T>
    void ExpectPolicy(const T& sample, const std::vector<BadField>& cases) {
        // Both the sample and a default-built T are turned into JSON, and so is the loaded record
        // below. The checks then go by field name and need no comparison operator on T, only a
        // default constructor and the JSON conversions.
        const nlohmann::json good = sample, fresh = T{};
        const std::string file = save::SaveFile::FullPath("/Records");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " = " + c.bad.dump().substr(0, 60));
            // Looking up an absent key with operator[] on a const json is undefined, so a mistyped
            // field name has to stop the test here, before the next line uses it.
            ASSERT_TRUE(good.contains(c.field));
            ASSERT_NE(good[c.field], fresh[c.field]) << "the sample must differ from the default";
            nlohmann::json stored = good;
            // A null case erases the key instead of storing a JSON null, so it exercises the "is
            // missing" answer and not the one for a wrong kind.
            if (c.bad.is_null()) stored.erase(c.field);
            else stored[c.field] = c.bad;
            // The file is deleted for every case so that nothing of the previous case is left in
            // it, and the cache is reset after the write so that Load works from what was stored.
            save::SaveFile::DeleteFile("/Records");
            ASSERT_TRUE(save::SaveFile::SaveJson("rec", stored, "/Records"));
            save::SaveFile::ResetCache();

            // Only the load runs under capture, so a line printed by the write does not count.
            // GoogleTest allows one stderr capture at a time, which is why it is ended before any
            // check runs.
            testing::internal::CaptureStderr();
            const nlohmann::json got = save::SaveFile::Load("rec", T{}, "/Records");
            const std::string err = testing::internal::GetCapturedStderr();
            // One spoilt field must give exactly one line: neither silence nor a second line from
            // a later stage of the read.
            EXPECT_EQ(Count(err, '\n'), 1) << err;
            EXPECT_NE(err.find(file), std::string::npos) << err;
            EXPECT_NE(err.find(std::string("rec.") + c.field), std::string::npos) << err;
            EXPECT_NE(err.find(c.why), std::string::npos) << err;
            // The loop goes over good and not over stored, so an erased field is still visited and
            // must show its default, while every other field must show the sample's value.
            for (const auto& [name, value] : good.items()) {
                if (name == c.field) EXPECT_EQ(got[name], fresh[name]) << name;
                else EXPECT_EQ(got[name], value) << name;
            }
        }
    }

    // One row with a live 3, a cleared 7 and an emptied cell, whose value is -1. It is not empty,
    // so a board that falls back to its default can be told from one that was kept.
    static GridRows Board() { return {{{3, MTColor::purple, false}, {7, MTColor::red, true}, {-1, MTColor::blue, false}}}; }
};

TEST_F(RecordFieldsTest, Profile) {
    Quendra::UserData u;
    u.curLevel = 2;
    u.undoItemNum = 3;
    u.regTimeStamp = 1741348800;
    u.lastLoginTimeStamp = 1741348900;
    u.winCount = 9;
    u.userId = "player";
    u.firstEnterGame = false;
    u.statisticData = {{"x", 1}};
    u.wheelWeights = {{0, 5}, {3, 7}};
    u.wheelRewardCount = {1, 2};
    u.passStageNum = 4;
    u.tempMaxScore = 300;
    // 3e9 is above 2147483647 and does not fit a 32-bit int, hence "out of range"; 2000000000 fits
    // but passes the field's own limit of 1000000000, hence "outside". In wheelRewardCount only
    // the second element is bad, yet the whole list goes back to its default.
    ExpectPolicy(u, {{"winCount", nullptr, "is missing"},
                     {"winCount", 3e9, "out of range"},
                     {"winCount", 2000000000, "outside 0..1000000000"},
                     {"winCount", -1, "outside"},
                     {"winCount", 2.5, "not a whole number"},
                     {"undoItemNum", 70000, "out of range"},
                     {"regTimeStamp", 1e30, "out of range"},
                     {"lastLoginTimeStamp", "soon", "not a number"},
                     {"userId", 5, "not a text"},
                     {"firstEnterGame", 0, "not true or false"},
                     {"statisticData", nullptr, "is missing"},
                     {"wheelWeights", "x", "not a map"},
                     {"wheelRewardCount", nlohmann::json::array({1, -4}), "outside"},
                     {"passStageNum", 2147483647, "outside"},
                     {"tempMaxScore", 2147483647, "outside"}});

    Quendra::SettingData s;
    // False on purpose: ExpectPolicy asserts that a field it spoils differs from the default in
    // the sample.
    s.soundOpened = false;
    s.stageHintGuideCount = 2;
    s.darkMode = true;
    ExpectPolicy(s, {{"soundOpened", 1, "not true or false"},
                     {"stageHintGuideCount", -3, "outside"},
                     {"darkMode", nullptr, "is missing"}});

    Quendra::LogData l;
    l.guideLog = {"a"};
    l.loginLog = {"b"};
    ExpectPolicy(l, {{"guideLog", nlohmann::json::array({1}), "not a text"}, {"loginLog", nullptr, "is missing"}});

    Quendra::GoogleAdsTaichiData t;
    t.taichiAdsRevenue = 0.25f;
    // The largest float is about 3.4e38, so 1e39 cannot be held, while -1 can and fails on the
    // lower limit. The text "0.5" is refused and not parsed.
    ExpectPolicy(t, {{"taichiAdsRevenue", -1, "outside"},
                     {"taichiAdsRevenue", 1e39, "out of range"},
                     {"taichiAdsRevenue", "0.5", "not a number"}});

    Parlow::Scripts::Game::ABTestParam ab;
    ab.abTestName = "t_android";
    ab.groupId = 1;
    ab.startTime = 5;
    ab.endTime = 6;
    ExpectPolicy(ab, {{"groupId", 1.5, "not a whole number"}, {"endTime", 1e30, "out of range"}});
}

TEST_F(RecordFieldsTest, SavedGameUndoStepAndStatistics) {
    DiagonalModeData d;
    d.matrixData = Board();
    d.score = 120;
    d.time = 30;
    d.stageTime = 12;
    d.stage = 3;
    d.leftAddTimes = 4;
    // One row more than the limit, 2049 in all. The rows are empty, so the number of rows is the
    // only thing that can be refused.
    const nlohmann::json manyRows = nlohmann::json(std::vector<nlohmann::json>(kMaxBoardRows + 1, nlohmann::json::array()));
    // Both ends of the 32-bit range fit an int, so stage must be caught by its own limit 0..10000.
    // The board is tried with too many rows, with a row of ten cells and with a text in place of
    // the list.
    ExpectPolicy(d, {{"score", 2147483647, "outside 0..100000000"},
                     {"score", -5, "outside"},
                     {"stage", -2147483648LL, "outside 0..10000"},
                     {"stage", 2147483647, "outside 0..10000"},
                     {"leftAddTimes", 1000, "outside"},
                     {"time", -1, "outside"},
                     {"stageTime", 1e39, "out of range"},
                     {"matrixData", manyRows, "more than 2048"},
                     {"matrixData", nlohmann::json::array({std::vector<NumGridData>(10)}), "more than 9"},
                     {"matrixData", "3a", "not a list"}});

    DiagonalModeSnapshot snap;
    snap.score = 40;
    snap.leftAddTimes = 2;
    snap.step = Board();
    // The two adjacent literals join into "~000", a four-letter cell with the value 0. The last
    // case is one letter over the longest board: nine cells of four letters and a slash make 37 a
    // row, and 2048 rows make 75776.
    ExpectPolicy(snap, {{"score", 1e30, "out of range"},
                        {"leftAddTimes", nullptr, "is missing"},
                        {"step", "3#", "malformed cell"},
                        {"step", "~0" "00", "malformed cell"},
                        {"step", std::string(kMaxBoardRows * 37 + 1, '1'), "longer than a board"}});

    StatisticData st(GameMode::Diagonal, 2, 500, 40, 90, 30);
    st.MaxStage = 4;
    // A MinTime of -1 is what a mode without a recorded time reports, so the case uses -2 to get
    // below it. 1e6 is written as a floating number but is whole, so it is refused for its size
    // and not for its form.
    ExpectPolicy(st, {{"GameMode", 7, "out of range"},
                      {"MaxScore", -5, "outside"},
                      {"MinTime", -2, "outside"},
                      {"MaxStage", 1e6, "outside"},
                      {"TotalClearedPairs", nullptr, "is missing"}});
}

TEST_F(RecordFieldsTest, CalendarDateAndEventLevel) {
    CalendarChallengeStruct c;
    c.dateKey = "20250307";
    c.earnScore = 60;
    c.targetScore = 400;
    c.stage = 2;
    c.leftAddTimes = 3;
    c.matrixData = Board();
    c.stageTime = 9;
    // The number 20250307 has the same digits as a date key but is not turned into a text; in the
    // same way the level "3" further down is not turned into a number.
    ExpectPolicy(c, {{"earnScore", 2147483647, "outside"},
                     {"dateKey", 20250307, "not a text"},
                     {"stage", -1, "outside"},
                     {"matrixData", "x", "not a list"},
                     {"stageTime", nullptr, "is missing"}});

    EventActivityDataStruct e;
    e.level = 3;
    e.earnScore = 10;
    e.targetScore = 300;
    e.isCompleted = true;
    e.matrixData = Board();
    ExpectPolicy(e, {{"level", "3", "not a number"},
                     {"targetScore", -1, "outside"},
                     {"isCompleted", "true", "not true or false"}});
}

// A malformed cell is emptied with its line; the other cells and the rest of the game stay.
TEST_F(RecordFieldsTest, MalformedCellsOfASavedBoardAreEmptied) {
    Start();
    // Each cell is put second in the first row, hence [0][1] in the expected path. The first five
    // are records with a bad value, so the path goes on to .value; the last two are no records, so
    // the line names the cell itself.
    const std::vector<std::pair<nlohmann::json, const char*>> cells = {
        {{{"value", 0}, {"color", 1}, {"cleared", false}}, "[0][1].value"},
        {{{"value", 42}, {"color", 1}, {"cleared", false}}, "[0][1].value"},
        {{{"value", -7}, {"color", 1}, {"cleared", false}}, "[0][1].value"},
        {{{"value", 2147483647}, {"color", 1}, {"cleared", false}}, "[0][1].value"},
        {{{"value", "5"}, {"color", 1}, {"cleared", false}}, "[0][1].value"},
        {"5", "[0][1] is a text, not a record"},
        {nlohmann::json::array({5, 1}), "[0][1] is a list"},
    };
    for (const auto& [cell, where] : cells) {
        SCOPED_TRACE(cell.dump());
        nlohmann::json stored = {{"matrixData", {{{{"value", 4}, {"color", 0}, {"cleared", false}}, cell}}},
                                 {"score", 50}, {"time", 1}, {"stageTime", 1}, {"stage", 2}, {"leftAddTimes", 3}};
        save::SaveFile::SaveJson(SaveManager::SAVE_DIAGONAL_MODE_KEY, stored, SaveManager::SAVE_FILE);
        save::SaveFile::ResetCache();
        testing::internal::CaptureStderr();
        SaveManager::Instance()->LoadDiagonalData();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(err, '\n'), 1) << err;
        EXPECT_NE(err.find(std::string("matrixData") + where), std::string::npos) << err;
        const auto& saved = SaveManager::Instance()->DiagonalModeData();
        ASSERT_EQ(saved.matrixData.size(), 1u);
        // The bad cell keeps its place with the value -1 instead of being removed; otherwise the
        // cells after it would move and the board would change its shape.
        ASSERT_EQ(saved.matrixData[0].size(), 2u);
        EXPECT_EQ(saved.matrixData[0][0], NumGridData(4, MTColor::yellow, false));
        EXPECT_EQ(saved.matrixData[0][1].value, -1);
        EXPECT_EQ(saved.score, 50);
        EXPECT_EQ(saved.stage, 2);
        // The live 4 beside the emptied cell is enough for the board to count as one that can be
        // continued.
        EXPECT_TRUE(SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
    }
}

// The stack is kept from the top down to the first step that is malformed or beyond what play
// makes; that step goes with every older one, so undo never skips a step.
TEST_F(RecordFieldsTest, UndoStacksKeepTheirTopDownToTheFirstBadStep) {
    Start();
    auto step = [](int score, const std::string& rows) { return nlohmann::json{{"score", score}, {"leftAddTimes", 1}, {"step", rows}}; };
    const std::string hugeStep(100000, '/');  // 100,001 empty rows
    struct Case {
        const char* what;
        nlohmann::json stack;
        std::vector<int> scores;  // of the kept steps, bottom first
        const char* why;
    };
    // All 4097 steps score 1 except the newest, which scores 2. If the stack were cut at the wrong
    // end, its top would score 1.
    std::vector<nlohmann::json> tooMany(kMaxUndoSteps + 1, step(1, "12"));
    tooMany.back() = step(2, "12");
    // Indices in the messages count from the bottom. With the bad score at [1], reading from the
    // top keeps the step scoring 3, stops at [1] and drops [0] as well, though [0] is good. With
    // the bad cell in the top step nothing is kept.
    const std::vector<Case> cases = {
        {"all good", {step(1, "12"), step(2, "34"), step(3, "56")}, {1, 2, 3}, nullptr},
        {"bad score in the middle", {step(1, "12"), step(2147483647, "34"), step(3, "56")}, {3}, "[1].score"},
        {"malformed cell at the bottom", {step(1, "1#"), step(2, "34")}, {2}, "[0].step"},
        {"a cell of 0", {step(1, "12"), step(2, "~000")}, {}, "[1].step"},
        {"a step of 100,000 rows", {step(1, "12"), step(2, hugeStep), step(3, "56")}, {3}, "[1].step"},
        {"a step that is no record", {step(1, "12"), "x", step(3, "56")}, {3}, "[1] is a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        save::SaveFile::DeleteFile(UndoManager::UNDO_FILE);
        save::SaveFile::SaveJson(UndoManager::DIAGONAL_MODE_UNDO_KEY, c.stack, UndoManager::UNDO_FILE);
        save::SaveFile::ResetCache();
        testing::internal::CaptureStderr();
        UndoManager::Instance()->LoadDiagonal();
        const std::string err = testing::internal::GetCapturedStderr();
        std::vector<int> scores;
        for (const auto& s : UndoManager::Instance()->DiagonalStack()) scores.push_back(s.score);
        EXPECT_EQ(scores, c.scores);
        // A null why means that nothing may be printed. The branch must leave here, since the
        // checks below append why to a std::string, which is undefined for a null pointer.
        if (!c.why) {
            EXPECT_EQ(err, "");
            continue;
        }
        // One line covers the whole cut, also when it takes more than one step.
        EXPECT_EQ(Count(err, '\n'), 1) << err;
        EXPECT_NE(err.find(std::string(UndoManager::DIAGONAL_MODE_UNDO_KEY) + c.why), std::string::npos) << err;
        EXPECT_NE(err.find("dropped"), std::string::npos) << err;
    }

    save::SaveFile::SaveJson(UndoManager::DIAGONAL_MODE_UNDO_KEY, tooMany, UndoManager::UNDO_FILE);
    save::SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    UndoManager::Instance()->LoadDiagonal();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(UndoManager::Instance()->DiagonalStack().size(), kMaxUndoSteps);
    EXPECT_EQ(UndoManager::Instance()->DiagonalStack().back().score, 2) << "the newest steps are the ones kept";
    EXPECT_NE(err.find("beyond the 4096 steps kept"), std::string::npos) << err;
}

// A saved total at its limit stays there: adding to it never wraps.
TEST_F(RecordFieldsTest, StatisticTotalsStopAtTheirLimit) {
    std::map<GameMode, StatisticData> stored;
    // The totals accept INT32_MAX on reading, unlike the score of a saved game, which stops at
    // 100000000. If they were refused here, the checks at the end would see a default instead.
    stored[GameMode::Diagonal].TotalScore = INT32_MAX;
    stored[GameMode::Diagonal].FinishCount = INT32_MAX;
    save::SaveFile::Save(StatisticManager::SAVE_GAME_STATISTICS_DATA, stored);
    save::SaveFile::ResetCache();
    auto* stats = StatisticManager::Instance();
    stats->Init();
    // The update reports success although the total cannot grow. A plain int sum of 2147483647 and
    // 44 would overflow, which is undefined for signed numbers.
    EXPECT_TRUE(stats->UpdateTotalScoreByMode(GameMode::Diagonal, 44));
    EXPECT_TRUE(stats->UpdateFinishCountByMode(GameMode::Diagonal, 1));
    EXPECT_EQ(stats->GetTotalScoreByMode(GameMode::Diagonal), INT32_MAX);
    EXPECT_EQ(stats->GetFinishCountByMode(GameMode::Diagonal), INT32_MAX);
}

}  // namespace
