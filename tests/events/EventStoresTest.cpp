// What the running game needs of the calendar and event stores: date keys, saving a record from the
// running game, completion, and reading the records back.
#include <gtest/gtest.h>

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "game/GameManager.h"
#include "profile/ProfileFixture.h"

using namespace QuendraGame;

namespace {

// Here the stores are fed directly by the running game's score, with hand-made records and
// targets, so the results do not depend on the schedule or the level tables.
class EventStoresTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        user = Start();
        user->SetChallengeStartCount(5);  // past the three fixed first targets
    }
    Quendra::UserProxy* user = nullptr;
};

// Padding keeps keys distinct: without it January 11 and November 1 of 2025 would both read
// 2025111.
TEST(CalendarKeys, MonthAndDayArePaddedTheYearIsNot) {
    EXPECT_EQ(CalendarChallengeManager::GetDataKey({2025, 1, 1}), "20250101");
    EXPECT_EQ(CalendarChallengeManager::GetDataKey({2024, 12, 25}), "20241225");
    EXPECT_EQ(CalendarChallengeManager::GetDataKey({2025, 3, 7}), "20250307");
}

TEST_F(EventStoresTest, ANewChallengeTakesItsTargetFromTheGeneratorAndStartsAtStageOne) {
    CalendarChallengeStruct record("20250307");
    // The generated target is not fixed, so only its range is checked; tests that need exact sums
    // set their own.
    EXPECT_GE(record.targetScore, 400);
    EXPECT_LE(record.targetScore, 750);
    EXPECT_EQ(record.stage, 1);
    EXPECT_EQ(record.leftAddTimes, 5);
    // A new record holds a board that is present but empty. An absent board means something else:
    // the record is done or was stripped by ResetRedundant.
    ASSERT_TRUE(record.matrixData.has_value());
    EXPECT_TRUE(record.matrixData->empty());
    CalendarChallengeStruct rebuilt;
    EXPECT_EQ(rebuilt.dateKey, "");
    EXPECT_EQ(rebuilt.stage, 1);
    EXPECT_EQ(rebuilt.leftAddTimes, 5);
}

TEST_F(EventStoresTest, SavingTheEnteredDateTakesTheRunningGameAndCompletesAtTheTarget) {
    auto* calendar = CalendarChallengeManager::Instance();
    calendar->Save(false);  // no date entered: nothing written
    EXPECT_FALSE(save::SaveFile::FileExists(save::Settings(CalendarChallengeManager::SAVE_FILE)));
    calendar->SetHasEnterDate(Quendra::TimeTool::Date(2025, 3, 7));
    CalendarChallengeStruct fresh("20250307");
    // Replaces the generated target so that the scores below add up to it exactly.
    fresh.targetScore = 100;
    // The returned pointer is the stored record, so the effect of each Save can be read through
    // it.
    CalendarChallengeStruct* record = calendar->AddCalendarChallenge("20250307", fresh);
    ASSERT_NE(record, nullptr);
    GameManager* game = GameManager::Instance();
    game->AddScore(60, AddScorePos::Normal);
    calendar->Save(false);
    EXPECT_EQ(record->earnScore, 60);
    EXPECT_FALSE(record->isCompleted);
    EXPECT_TRUE(record->matrixData.has_value());
    // At the target the date counts as completed even when the save says not, and the board goes.
    game->AddScore(40, AddScorePos::Normal);
    calendar->Save(false);
    EXPECT_TRUE(record->isCompleted);
    EXPECT_FALSE(record->matrixData.has_value());
    Restart();
    calendar = CalendarChallengeManager::Instance();
    // After the restart the new manager gets its records from disk through Init, so what follows
    // checks the file and not memory.
    calendar->Init();
    CalendarChallengeStruct* stored = calendar->GetCalendarChallengeStruct("20250307");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->earnScore, 100);
    EXPECT_EQ(stored->targetScore, 100);
    EXPECT_TRUE(stored->isCompleted);
    EXPECT_FALSE(stored->matrixData.has_value());
    // A later save with a lower score (a fresh run's score of 0) keeps the crown, the best score and no board.
    calendar->SetHasEnterDate(Quendra::TimeTool::Date(2025, 3, 7));
    calendar->Save(false);
    const CalendarChallengeStruct* again = calendar->GetSelectDateCalendarChallengeStruct();
    EXPECT_TRUE(again->isCompleted);
    EXPECT_EQ(again->earnScore, 100);
    EXPECT_FALSE(again->matrixData.has_value());
    // One entry only: the saves made before the restart are not in this run's list.
    EXPECT_EQ(calendar->SaveCalls(), std::vector<bool>{false});
}

TEST_F(EventStoresTest, ResetRedundantLeavesNoAdditionsAndNoBoard) {
    CalendarChallengeStruct record("20250307");
    record.ResetRedundant();
    EXPECT_EQ(record.leftAddTimes, 0);
    EXPECT_FALSE(record.matrixData.has_value());
    record.earnScore = 90;
    // Reset undoes the stripping as far as the additions go, back to 5, and clears the score.
    record.Reset();
    EXPECT_EQ(record.earnScore, 0);
    EXPECT_EQ(record.leftAddTimes, 5);
    EventActivityDataStruct level;
    level.ResetRedundant();
    EXPECT_EQ(level.leftAddTimes, 0);
    EXPECT_FALSE(level.matrixData.has_value());
}

TEST_F(EventStoresTest, EventLevelsAreKeyedByEventAndLevelAndKeepTheirFirstRecord) {
    auto* events = EventActivityManager::Instance();
    // Setting the event by hand makes the test independent of the clock. The card maps can stay
    // empty because keys and records do not need them.
    events->SetCurEventParam(EventParam("20250302_easter", 1742659200, 1743508800, "UI_EASTER_EVENT_TITLE", {}, {}));
    EXPECT_EQ(events->GetEventDataKey(12), "20250302_easter_12");
    // -1 stands for no level selected; after the selection the same id is visible through the user
    // proxy.
    EXPECT_EQ(events->CurEventLevelId(), -1);
    events->SetCurEventLevelId(12);
    EXPECT_EQ(user->CurEventLevelId(), 12);
    EventActivityDataStruct first;
    first.level = 12;
    first.targetScore = 300;
    events->AddEventData(12, first);
    EventActivityDataStruct second = first;
    second.targetScore = 999;
    // Adding under a key that exists returns the first record, and the new target of 999 is
    // ignored.
    EXPECT_EQ(events->AddEventData(12, second)->targetScore, 300);
    GameManager::Instance()->AddScore(300, AddScorePos::Normal);
    events->SaveEventProgData(false);
    EXPECT_TRUE(events->GetEventDataStruct(12)->isCompleted);
    Restart();
    events = EventActivityManager::Instance();
    events->Init();
    // Keys are built from the current event, so it has to be set again before the stored level 12
    // can be found.
    events->SetCurEventParam(EventParam("20250302_easter", 1742659200, 1743508800, "UI_EASTER_EVENT_TITLE", {}, {}));
    ASSERT_NE(events->GetEventDataStruct(12), nullptr);
    EXPECT_EQ(events->GetEventDataStruct(12)->earnScore, 300);
    EXPECT_EQ(events->GetEventDataStruct(11), nullptr);
}

// The records take the game's progress as one value: the score always, the rest only while the
// target is not reached; a done record drops its board.
template <class Record>
void TakesProgress(Record& record, bool (Record::*isDone)() const) {
    record.targetScore = 100;
    // Score 60, stage 3, 2 additions left and a stage time of 12.5, with a board of one block.
    // Only the score is changed per case.
    QuendraGame::GameProgress p{60, 3, 2, 12.5f, {{{4, Quendra::MTColor::yellow, false}}}};
    struct Case {
        std::int32_t score;
        bool completed;
        bool done;
    };
    // The unfinished case must stay first: the loop does not clear the completion, and a completed
    // record stays completed. The scores never fall, so the score check also holds for the
    // calendar's record, which keeps its best.
    for (const Case c : {Case{60, false, false}, Case{60, true, true}, Case{100, false, true}}) {
        SCOPED_TRACE(c.score);
        // Board and stage are put back for each case, so a dropped board or an untouched stage is
        // the work of this update.
        record.matrixData = GridRows{};
        record.stage = 1;
        p.score = c.score;
        // The two record types name their update differently, and the branch for the other type is
        // discarded at compile time.
        if constexpr (std::is_same_v<Record, CalendarChallengeStruct>) record.UpdateChallengeState(c.completed, p);
        else record.UpdateEventDataState(c.completed, p);
        EXPECT_EQ(record.earnScore, c.score);
        EXPECT_EQ((record.*isDone)(), c.done);
        EXPECT_EQ(record.matrixData.has_value(), !c.done);
        // A done record ignores the game's stage 3 and keeps the 1 set above.
        EXPECT_EQ(record.stage, c.done ? 1 : 3);
        if (!c.done) {
            EXPECT_EQ(*record.matrixData, p.board);
            EXPECT_EQ(record.leftAddTimes, 2);
            EXPECT_FLOAT_EQ(record.stageTime, 12.5f);
        }
    }
}

TEST(ProgressRecords, CalendarAndEventRecordsTakeTheProgressAsOneValue) {
    CalendarChallengeStruct date;
    // The completion check is passed as a member pointer so that one template serves both record
    // types.
    TakesProgress(date, &CalendarChallengeStruct::IsCompleted);
    EventActivityDataStruct level;
    TakesProgress(level, &EventActivityDataStruct::IsCompleted);
}

}  // namespace
