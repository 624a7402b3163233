// The calendar store's questions: completion of a date and of today, the entered date's record made
// once, and the completed days of a month.
#include <gtest/gtest.h>

#include "events/CalendarChallengeManager.h"
#include "game/GameManager.h"
#include "profile/ProfileFixture.h"

using namespace QuendraGame;
using Quendra::TimeTool;

namespace {

class CalendarStoreTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        user = Start();
        calendar = CalendarChallengeManager::Instance();
    }
    // Enters the date, makes its record with the given target and completes it or leaves it started.
    CalendarChallengeStruct* Play(TimeTool::Date date, bool complete, std::int32_t target = 100) {
        calendar->SetHasEnterDate(date);
        CalendarChallengeStruct fresh(CalendarChallengeManager::GetDataKey(date));
        fresh.targetScore = target;
        CalendarChallengeStruct* rec = calendar->AddCalendarChallenge(fresh.dateKey, fresh);
        if (complete) calendar->Save(true);
        return rec;
    }
    Quendra::UserProxy* user = nullptr;
    CalendarChallengeManager* calendar = nullptr;
};

TEST_F(CalendarStoreTest, GenerateChallengeMakesTheEnteredDatesRecordOnceAndSavesIt) {
    EXPECT_EQ(calendar->GenerateChallenge(), nullptr);  // no date entered
    calendar->SetHasEnterDate(TimeTool::Date(2025, 3, 5));
    CalendarChallengeStruct* made = calendar->GenerateChallenge();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->dateKey, "20250305");
    EXPECT_GT(made->targetScore, 0);
    EXPECT_EQ(calendar->SaveCalls(), std::vector<bool>{false});
    made->earnScore = 120;
    // The existing record comes back unchanged and nothing more is saved.
    CalendarChallengeStruct* again = calendar->GenerateChallenge();
    EXPECT_EQ(again, made);
    EXPECT_EQ(again->earnScore, 120);
    EXPECT_EQ(calendar->SaveCalls().size(), 1u);
    EXPECT_EQ(calendar->GetCalendarChallengeStruct(TimeTool::Date(2025, 3, 5)), made);
    EXPECT_EQ(calendar->GetCalendarChallengeStruct(TimeTool::Date(2025, 3, 6)), nullptr);
    // Written under the store's key in its own file.
    auto onDisk = OnDisk<std::map<std::string, CalendarChallengeStruct>>(CalendarChallengeManager::SAVE_KEY,
                                                                         save::Settings(CalendarChallengeManager::SAVE_FILE));
    ASSERT_EQ(onDisk.count("20250305"), 1u);
    EXPECT_EQ(onDisk["20250305"].targetScore, made->targetScore);
}

TEST_F(CalendarStoreTest, CompletionOfADateAndOfToday) {
    EXPECT_FALSE(calendar->IsCompleted({2025, 3, 7}));  // no record
    EXPECT_FALSE(calendar->TodayIsCompleted());
    Play({2025, 3, 7}, false);
    EXPECT_FALSE(calendar->IsCompleted({2025, 3, 7}));  // started only
    EXPECT_FALSE(calendar->TodayIsCompleted());
    calendar->Save(true);
    EXPECT_TRUE(calendar->IsCompleted({2025, 3, 7}));
    EXPECT_TRUE(calendar->TodayIsCompleted());  // the clock says 2025-03-07
    Play({2025, 3, 6}, true);
    SetNow(kNow + 86400);
    EXPECT_FALSE(calendar->TodayIsCompleted()) << "after midnight today is the 8th";
}

TEST_F(CalendarStoreTest, CompletedDaysAreCountedOverTheMonthsOwnLength) {
    // February of a leap year has 29 days; days of other months never count.
    for (int day : {1, 15, 28, 29}) Play({2024, 2, day}, true);
    Play({2024, 2, 10}, false);
    Play({2024, 3, 1}, true);
    Play({2024, 1, 31}, true);
    EXPECT_EQ(calendar->GetCompletedNum(2024, 2), 4);
    EXPECT_EQ(calendar->GetCompletedNum(2024, 3), 1);
    EXPECT_EQ(calendar->GetCompletedNum(2024, 1), 1);
    EXPECT_EQ(calendar->GetCompletedNum(2024, 4), 0);
    EXPECT_EQ(calendar->GetCompletedNum(2024, 13), 0);
    // A full month counts every day.
    for (int day = 1; day <= 30; ++day) Play({2025, 4, day}, true);
    EXPECT_EQ(calendar->GetCompletedNum(2025, 4), 30);
}

TEST_F(CalendarStoreTest, ACompletedDateStaysCompletedThroughLaterSavesAndARestartOfTheRun) {
    CalendarChallengeStruct* rec = Play({2025, 3, 2}, false, 200);
    GameManager::Instance()->AddScore(250, AddScorePos::Normal);
    calendar->Save(false);  // at the target: completed without being told
    EXPECT_TRUE(rec->isCompleted);
    GameManager::Instance()->Reset();
    calendar->Save(false);
    EXPECT_TRUE(rec->isCompleted);
    EXPECT_EQ(rec->earnScore, 250);
    Restart();
    calendar = CalendarChallengeManager::Instance();
    calendar->Init();
    EXPECT_TRUE(calendar->IsCompleted({2025, 3, 2}));
    EXPECT_EQ(calendar->GetCompletedNum(2025, 3), 1);
}

}  // namespace
