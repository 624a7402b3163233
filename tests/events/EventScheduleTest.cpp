// The seasonal event store: the schedule and the running event, the level registry, the current card,
// the counts, the cards and their settlement, the start and end marks and the purge of an ended event.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/TimeTool.h"
#include "game/GameManager.h"
#include "profile/ProfileFixture.h"
#include "tables/TableManager.h"

using namespace QuendraGame;
using Parlow::Scripts::Game::CardMapManager;

namespace {

// Unix seconds of the first two rows of kSchedule, which must agree with them. The gap from
// 1743508800 to 1743868800 is 100 hours, so kEasterEnd + 3600 is an instant with no event running.
constexpr std::int64_t kEasterStart = 1742659200;
constexpr std::int64_t kEasterEnd = 1743508800;
constexpr std::int64_t kTravelStart = 1743868800;
constexpr std::int64_t kTravelEnd = 1744718400;

// Every test drives the real managers against the profile's saved data. RunAt stands for a kill
// and relaunch at a chosen time, while SetNow alone moves the clock under managers that keep their
// state.
class EventScheduleTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The table is reached through a static call and loaded only when none is current, so a
        // test that finds one already there reuses it.
        if (!Quendra::Table::TableManager::CurrentTable())
            Quendra::Table::TableManager::LoadTableInEditor(std::string(QUENDRA_BUNDLE_DIR) +
                                                            "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes");
        user = Start();
    }
    // A new run at that instant: the managers initialised in the start-up order.
    EventActivityManager* RunAt(std::int64_t now) {
        // Restart hands back a new user proxy, so the fixture's pointer is replaced here, and
        // callers take the returned manager instead of one fetched earlier. Progress saved before
        // the call is read again afterwards, so wins carry over between two RunAt calls in one
        // test.
        user = Restart(now);
        GameManager::Instance()->Init();
        EventActivityManager::Instance()->Init();
        CardMapManager::Instance()->Init();
        return EventActivityManager::Instance();
    }
    // Wins the levels through the running game, as a played level does.
    void Win(EventActivityManager* events, std::initializer_list<int> levels) {
        // The order matters: the level is selected first because both later calls work on the
        // current level. Generating makes the record or finds the existing one, and saving with
        // true marks it won whatever the score is.
        for (int level : levels) {
            events->SetCurEventLevelId(level);
            events->GenerateEventLevelData();
            events->SaveEventProgData(true);
        }
    }
    // The upper bound is exclusive: WinRange(events, 9, 18) wins levels 9 to 17, which is the
    // whole of card 1. Levels that are already won may be in the range.
    void WinRange(EventActivityManager* events, int from, int to) {
        for (int level = from; level < to; ++level) Win(events, {level});
    }
    Quendra::UserProxy* user = nullptr;
};

// One expected row of the schedule; start and end are Unix seconds, and both lie outside the
// running time.
struct ScheduledEvent {
    const char* name;
    std::int64_t start, end;
    const char* title;
};

// Rows stand in order of start and their windows do not overlap, so at most one event runs at any
// instant. The settlement test relies on there being eleven rows and on 1756036800 being the last
// end.
const ScheduledEvent kSchedule[] = {
    {"20250302_easter", 1742659200, 1743508800, "UI_EASTER_EVENT_TITLE"},
    {"20250401_traveltime", 1743868800, 1744718400, "UI_TRAVEL_TIME_EVENT_TITLE"},
    {"20250402_flowerworld", 1744992000, 1745841600, "UI_FLOWERWORLD_EVENT_TITLE"},
    {"20250501_mothersday", 1746201600, 1747051200, "UI_MOTHERSDAY_EVENT_TITLE"},
    {"20250502_happypets", 1747843200, 1748692800, "UI_HAPPY_PETS_EVENT_TITLE"},
    {"20250601_fathersday", 1749139200, 1749988800, "UI_FATHHERSDAY_EVENT_TITLE"},
    {"20250602_outdoorgrill", 1750348800, 1751198400, "UI_OUTDOOR_GRIILL_EVENT_TITLE"},
    {"20250701_cityholidays", 1751558400, 1752408000, "UI_CITY_HOLIDAYS_EVENT_TITLE"},
    {"20250702_rainyseason", 1752768000, 1753617600, "UI_RAINY_SEASON_EVENT_TITLE"},
    {"20250801_happylife", 1753977600, 1754827200, "UI_HAPPYLIFE_EVENT_TITLE"},
    {"20250802_summerbeach", 1755187200, 1756036800, "UI_SUMMER_BEACH_EVENT_TITLE"},
};

TEST_F(EventScheduleTest, EachEventRunsStrictlyBetweenItsStartAndEndSeconds) {
    for (const ScheduledEvent& e : kSchedule) {
        SCOPED_TRACE(e.name);
        // 236 hours are 849600 seconds, or 9 days and 20 hours.
        EXPECT_EQ(e.end - e.start, 236 * 3600);
        struct Instant {
            std::int64_t at;
            bool running;
        };
        // Both bounds are exclusive. For easter, 1742659200 gives no event, 1742659201 and
        // 1743508799 give one, and 1743508800 gives none again.
        for (Instant i : {Instant{e.start, false}, Instant{e.start + 1, true}, Instant{(e.start + e.end) / 2, true},
                          Instant{e.end - 1, true}, Instant{e.end, false}}) {
            auto* events = RunAt(i.at);
            // Fatal on a mismatch, because the lines below dereference the optional.
            ASSERT_EQ(events->CurEventParam().has_value(), i.running) << i.at;
            if (!i.running) continue;
            const EventParam& p = *events->CurEventParam();
            EXPECT_EQ(p.eventName, e.name);
            EXPECT_EQ(p.eventDisplayName, e.title);
            EXPECT_EQ(p.startTimestamp, e.start);
            EXPECT_EQ(p.endTimestamp, e.end);
            // The values are side lengths: sides of 3, 3 and 4 make cards of 9, 9 and 16 levels.
            EXPECT_EQ(p.cardGridNums, (std::map<std::int32_t, std::int32_t>{{0, 3}, {1, 3}, {2, 4}}));
            // Each start is the sum of the sizes before it: 0, then 9, then 9 + 9 = 18. The last
            // card's 16 levels bring the total to 34.
            EXPECT_EQ(p.cardStartLevels, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 9}, {2, 18}}));
            EXPECT_EQ(events->GetEventLevelNum(), 34);
            EXPECT_EQ(CardMapManager::Instance()->GetMapCount(), 3);
            EXPECT_EQ(events->GetCardName(2), std::string("tex_") + e.name + "_card_2");
            // Every level of its cards has its row, the target taken from it.
            for (int level = 0; level < 34; ++level) {
                // Levels count from 0 and table rows from 1, so level 0 reads row 1 and level 33
                // reads row 34.
                auto row = CardMapManager::Instance()->GetConfigById(level + 1);
                ASSERT_TRUE(row.has_value()) << level;
                EXPECT_EQ(row->id, level + 1);
                EXPECT_GT(row->target, 0);
            }
        }
    }
    // Between two events nothing runs.
    EXPECT_FALSE(RunAt(kEasterEnd + 3600)->CurEventParam().has_value());
    // With no running event there is no name to build from, and the result is an empty string.
    EXPECT_EQ(RunAt(kEasterEnd + 3600)->GetCardName(0), "");
    EXPECT_EQ(EventActivityManager::Instance()->GetEventLevelNum(), 0);
}

TEST_F(EventScheduleTest, ASettledEventDoesNotRunAgain) {
    auto* events = RunAt(kEasterStart + 100);
    // The end mark alone stops the event. It takes effect at once for GetActiveEventParam, and the
    // next run, still inside the window at 200 seconds past the start, leaves CurEventParam empty
    // too.
    events->SetEventViewEnd("20250302_easter");
    EXPECT_FALSE(events->GetActiveEventParam().has_value());
    events = RunAt(kEasterStart + 200);
    EXPECT_FALSE(events->CurEventParam().has_value());
    EXPECT_TRUE(events->IsViewEventEnd("20250302_easter"));
    // An empty name counts as neither started nor ended.
    EXPECT_FALSE(events->IsViewEventEnd(""));
    EXPECT_FALSE(events->IsViewEventStart(""));
}

TEST_F(EventScheduleTest, TheRegistryHoldsALevelTableForEveryEventName) {
    const auto names = CardMapManager::RegisteredEventNames();
    ASSERT_EQ(names.size(), 83u);
    // The set drops repeats, so an equal size shows that no name is registered twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 83u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(CardMapManager::HasLevelTable(name));
        EXPECT_GE(CardMapManager::LevelTableRowCount(name), 1);
        EXPECT_TRUE(CardMapManager::LevelTableRow(name, 1).has_value());
        // Row ids begin at 1, so 0 is a miss even in a filled table.
        EXPECT_FALSE(CardMapManager::LevelTableRow(name, 0).has_value());
    }
    for (const ScheduledEvent& e : kSchedule) EXPECT_TRUE(CardMapManager::HasLevelTable(e.name));
    // Two names sharing a row class each reach their own table.
    EXPECT_TRUE(CardMapManager::HasLevelTable("20240102_dessertdinner"));
    // Names match as a whole: neither a bare date prefix nor a trailing underscore finds the
    // easter table.
    EXPECT_FALSE(CardMapManager::HasLevelTable("20250302"));
    EXPECT_FALSE(CardMapManager::HasLevelTable("20250302_easter_"));
    EXPECT_EQ(CardMapManager::LevelTableRowCount("nosuch_event"), 0);
    EXPECT_FALSE(CardMapManager::LevelTableRow("nosuch_event", 1).has_value());
    // The easter table's row 4 as the file gives it.
    auto row = CardMapManager::LevelTableRow("20250302_easter", 4);
    // Row 4 belongs to level 3, so its target of 210 is the one a new record for that level takes
    // in a later test.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->diff, 2);
    EXPECT_EQ(row->target, 210);
}

TEST_F(EventScheduleTest, TheCurrentCardFollowsTheWonLevels) {
    // won is how many levels are won counting up from level 0, and card is the index expected
    // afterwards.
    struct Case {
        int won;
        int card;
    };
    // The cases sit on both sides of each card's edge. Eight wins leave card 0 open and the ninth
    // moves on to card 1; 18 wins open card 2. With all 34 won there is no further card, so the
    // index stays at 2.
    for (Case c : {Case{0, 0}, Case{8, 0}, Case{9, 1}, Case{17, 1}, Case{18, 2}, Case{33, 2}, Case{34, 2}}) {
        SCOPED_TRACE(c.won);
        auto* events = RunAt(kEasterStart + 10);
        // Wins of the previous case are still in the save. Without this purge the case with 0 wins
        // would only be right because it comes first.
        events->ClearOutDateEventProgData("20250302_easter");
        WinRange(events, 0, c.won);
        EXPECT_EQ(CardMapManager::Instance()->UpdateCardMapIndex(), c.card);
        // The next start-up finds the same card.
        RunAt(kEasterStart + 20);
        // This index comes from start-up alone, worked out from the saved wins without a call to
        // UpdateCardMapIndex.
        EXPECT_EQ(CardMapManager::Instance()->CurCardIndex(), c.card);
    }
}

TEST_F(EventScheduleTest, CountsNextLevelAndGettersOfTheRunningEvent) {
    auto* events = RunAt(kEasterStart + 10);
    auto* cards = CardMapManager::Instance();
    EXPECT_EQ(events->GetNextUnlockLevel(), 0);
    // Level 2 is left out on purpose: the next level is the lowest one not won, here 2, and not
    // the one after the highest win.
    Win(events, {0, 1, 3});
    EXPECT_EQ(events->GetNextUnlockLevel(), 2);
    EXPECT_EQ(events->GetCompletedNumByCardIndex(0), 3);
    EXPECT_EQ(events->GetCompletedNumByCardIndex(1), 0);
    // A card index the event does not have counts as 0 wins instead of failing.
    EXPECT_EQ(events->GetCompletedNumByCardIndex(7), 0);
    // Card 2 has side 4, so 4 * 4 = 16 cells; indexes past either end give 0.
    EXPECT_EQ(cards->GetCardGridNum(2), 16);
    EXPECT_EQ(cards->GetCardGridNum(3), 0);
    EXPECT_EQ(cards->GetCardGridNum(-1), 0);
    // A card all won: the next level is 0, not the card's first.
    WinRange(events, 0, 9);
    EXPECT_EQ(events->GetNextUnlockLevel(), 0);
    // The search for the next level stays within the current card, and winning levels does not
    // move that card by itself. Once the index is recomputed to 1, the next level is card 1's
    // first, 9.
    cards->UpdateCardMapIndex();
    EXPECT_EQ(events->GetNextUnlockLevel(), 9);
    events->SetCurEventLevelId(12);
    // The position is relative to the card's first level: 12 - 9 = 3.
    EXPECT_EQ(cards->GetCardGridIndexByLevel(), 3);
    EXPECT_FALSE(events->IsAllCompleted());
    WinRange(events, 9, 34);
    EXPECT_TRUE(events->IsAllCompleted());
}

TEST_F(EventScheduleTest, TheMapGettersAnswerZeroWithoutAnEvent) {
    // One hour after easter's end all managers are initialised but no event is current, so each
    // getter must cope with the missing event.
    auto* events = RunAt(kEasterEnd + 3600);
    auto* cards = CardMapManager::Instance();
    EXPECT_EQ(cards->GetMapCount(), 0);
    EXPECT_EQ(cards->GetCardGridNum(0), 0);
    EXPECT_EQ(cards->GetCardGridIndexByLevel(), 0);
    EXPECT_EQ(cards->UpdateCardMapIndex(), 0);
    EXPECT_EQ(events->GetNextUnlockLevel(), 0);
    EXPECT_EQ(events->GetCompletedNumByCardIndex(0), 0);
    EXPECT_FALSE(events->IsAllCompleted());
    EXPECT_FALSE(cards->GetConfigById(1).has_value());
    EXPECT_EQ(events->GetEventEntryIcon(), nullptr);
}

TEST_F(EventScheduleTest, ANewRecordTakesItsTargetAndAWonLevelStaysWon) {
    auto* events = RunAt(kEasterStart + 10);
    events->SetCurEventLevelId(3);
    EventActivityDataStruct* record = events->GenerateEventLevelData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 3);
    // Level 3 takes its target from row 4 of the easter table.
    EXPECT_EQ(record->targetScore, 210);
    // Stored at once, so it takes the running game's stage and additions.
    EXPECT_EQ(record->stage, GameManager::Instance()->Stage());
    EXPECT_EQ(record->leftAddTimes, GameManager::Instance()->LeftAddTimes());
    EXPECT_FALSE(record->isCompleted);
    // Generating again for the same level hands back the stored record, so progress is not
    // overwritten.
    EXPECT_EQ(events->GenerateEventLevelData(), record);
    auto* game = GameManager::Instance();
    // Exactly the target is enough: 210 of 210 completes the level although the save passes false.
    game->AddScore(210, AddScorePos::Normal);
    events->SaveEventProgData(false);
    EXPECT_TRUE(record->isCompleted);
    EXPECT_FALSE(record->matrixData.has_value());
    // A later save with a lower score keeps the win.
    game->Reset();
    game->AddScore(20, AddScorePos::Normal);
    events->SaveEventProgData(false);
    EXPECT_TRUE(record->isCompleted);
    // The score follows the latest save even when it is lower; only the completion sticks. The
    // calendar's record differs here, as it keeps its best score.
    EXPECT_EQ(record->earnScore, 20);
    events = RunAt(kEasterStart + 20);
    EXPECT_TRUE(events->IsCompleted(3));
    // Only a restart of the level clears it.
    events->GetEventDataStruct(3)->Reset();
    EXPECT_FALSE(events->IsCompleted(3));
    EXPECT_EQ(events->GetEventDataStruct(3)->earnScore, 0);
    EXPECT_EQ(events->GetEventDataStruct(3)->targetScore, 210);
}

TEST_F(EventScheduleTest, KeysAndCardsOfAnEventAreFoundByTheirPrefix) {
    // The key must begin with the event name followed by an underscore. That separator keeps
    // easter from claiming the records of easterday, and an empty event name matches nothing.
    EXPECT_TRUE(IsEventProgressKey("20250302_easter_12", "20250302_easter"));
    EXPECT_FALSE(IsEventProgressKey("20250302_easterday_12", "20250302_easter"));
    EXPECT_FALSE(IsEventProgressKey("x20250302_easter_12", "20250302_easter"));
    EXPECT_FALSE(IsEventProgressKey("20250302_easter_12", ""));
    // A card name needs tex_ before the event name and _card_ after it, so the entry picture of
    // the same event is not counted as a card.
    EXPECT_TRUE(IsEventCardName("tex_20250302_easter_card_0", "20250302_easter"));
    EXPECT_FALSE(IsEventCardName("tex_20250302_easterday_card_0", "20250302_easter"));
    EXPECT_FALSE(IsEventCardName("tex_20250302_easter_entry_d", "20250302_easter"));

    auto* events = RunAt(kEasterStart + 10);
    Win(events, {0, 1});
    events->UnlockCard("tex_20250302_easter_card_0");
    // Stored like any other card, yet left out of easter's count below, which stays at 1.
    events->UnlockCard("tex_20250302_easterday_card_0");
    EXPECT_EQ(events->GetUnlockCardNumByEventName("20250302_easter"), 1);
    EXPECT_EQ(events->GetEventProgDataNum("20250302_easter"), 2);
    // A shortened event name finds none of the two records, again because of the separator.
    EXPECT_EQ(events->GetEventProgDataNum("20250302_east"), 0);
    // Another event's records beside them are left alone by the purge.
    events = RunAt(kTravelStart + 10);
    // Level 5 is now recorded under the travel event's name, since keys are built from the running
    // event.
    Win(events, {5});
    events->ClearOutDateEventProgData("20250302_easter");
    EXPECT_EQ(events->GetEventProgDataNum("20250302_easter"), 0);
    EXPECT_EQ(events->GetEventProgDataNum("20250401_traveltime"), 1);
    EXPECT_TRUE(events->IsCompleted(5));
}

TEST_F(EventScheduleTest, AnUnlockedCardKeepsItsFirstDateAndIsWrittenEachTime) {
    auto* events = RunAt(kEasterStart + 10);  // 2025-03-22 local (UTC in tests)
    events->UnlockCard("tex_20250302_easter_card_1");
    // Taken as a copy, so the later comparison is against the first values even if the stored
    // entry were changed.
    const UnlockCardParam first = events->AllUnlockCardData().at("tex_20250302_easter_card_1");
    EXPECT_EQ(first.name, "tex_20250302_easter_card_1");
    EXPECT_EQ(first.date, Quendra::TimeTool::GetDate().ToString());
    // Month and day are written without padding: a string with -03 in it would fail here.
    EXPECT_EQ(first.date.find("-0"), std::string::npos);
    // The stored eventName is the display title, not the schedule name that the card name
    // contains.
    EXPECT_EQ(first.eventName, "UI_EASTER_EVENT_TITLE");
    // With the key gone from disk, what is read below can only have been written by the second
    // UnlockCard.
    save::SaveFile::DeleteKey(EventActivityManager::ALL_EVENT_UNLOCK_CARD_NAME_SAVE_KEY,
                              save::Settings(EventActivityManager::SAVE_FILE));
    // Three days later is still inside easter's window, and without a restart the manager keeps
    // its unlocked cards in memory.
    SetNow(static_cast<double>(kEasterStart + 3 * 86400));
    events->UnlockCard("tex_20250302_easter_card_1");
    auto onDisk = OnDisk<std::map<std::string, UnlockCardParam>>(
        EventActivityManager::ALL_EVENT_UNLOCK_CARD_NAME_SAVE_KEY, save::Settings(EventActivityManager::SAVE_FILE));
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk.begin()->second.date, first.date);
}

TEST_F(EventScheduleTest, SettlingCardsUnlocksEachWonCardOnceWithItsReward) {
    auto* events = RunAt(kEasterStart + 10);
    // Rewards are checked against this starting count: each settled card adds 5 hints.
    const int hints = user->HintItemNum();
    WinRange(events, 0, 8);
    // Eight of card 0's nine levels are won, so nothing is settled yet.
    EXPECT_EQ(events->SettleCompletedCards(), 0);
    EXPECT_FALSE(user->HasNewAward());
    // Card 1 won before card 0 is finished: it is unlocked under its own index.
    WinRange(events, 9, 18);
    EXPECT_EQ(events->SettleCompletedCards(), 1);
    EXPECT_TRUE(events->AllUnlockCardData().count("tex_20250302_easter_card_1"));
    EXPECT_FALSE(events->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    EXPECT_EQ(user->HintItemNum(), hints + 5);
    EXPECT_TRUE(user->HasNewAward());
    // The card is already unlocked, so settling again returns 0 and gives no second reward.
    EXPECT_EQ(events->SettleCompletedCards(), 0);
    EXPECT_EQ(user->HintItemNum(), hints + 5);
    // What was settled survives a kill: the next run settles nothing twice.
    events = RunAt(kEasterStart + 20);
    EXPECT_EQ(events->SettleCompletedCards(), 0);
    EXPECT_EQ(user->HintItemNum(), hints + 5);
    // Level 8 was the one missing from card 0. Only that card is new, which brings the total to
    // two rewards, 10 hints.
    Win(events, {8});
    EXPECT_EQ(events->SettleCompletedCards(), 1);
    EXPECT_EQ(user->HintItemNum(), hints + 10);
}

TEST_F(EventScheduleTest, TheStartMarkIsSetOncePastTheSecondStage) {
    auto* events = RunAt(kEasterStart + 10);
    // The threshold is two passed stages: with 1 the call leaves no mark, with 2 it sets one.
    user->SetPassStageNum(1);
    events->PopEventStartView();
    EXPECT_FALSE(events->IsViewEventStart("20250302_easter"));
    user->SetPassStageNum(2);
    events->PopEventStartView();
    EXPECT_TRUE(events->IsViewEventStart("20250302_easter"));
    events = RunAt(kEasterStart + 20);
    EXPECT_TRUE(events->IsViewEventStart("20250302_easter"));
    EXPECT_FALSE(events->IsViewEventStart("20250401_traveltime"));
}

TEST_F(EventScheduleTest, EndedEventsAreSettledOneACallInScheduleOrder) {
    auto* events = RunAt(kEasterStart + 10);
    Win(events, {0, 1});
    // Easter ends without being settled, so two events are waiting once the travel event is over
    // as well.
    events = RunAt(kTravelStart + 10);
    WinRange(events, 0, 9);  // card 0 won, not yet unlocked
    events = RunAt(kTravelEnd + 10);
    const int hints = user->HintItemNum();
    // Easter goes first because it is earlier in the schedule. Its two wins finish no card, so its
    // records are purged without a reward.
    EXPECT_TRUE(events->PopEventEndView());
    EXPECT_TRUE(events->IsViewEventEnd("20250302_easter"));
    EXPECT_FALSE(events->IsViewEventEnd("20250401_traveltime"));
    EXPECT_EQ(events->GetEventProgDataNum("20250302_easter"), 0);
    EXPECT_EQ(events->GetEventProgDataNum("20250401_traveltime"), 9);
    EXPECT_EQ(user->HintItemNum(), hints);
    // The later event: its won card is unlocked before its records go.
    EXPECT_TRUE(events->PopEventEndView());
    EXPECT_TRUE(events->AllUnlockCardData().count("tex_20250401_traveltime_card_0"));
    EXPECT_EQ(events->AllUnlockCardData().at("tex_20250401_traveltime_card_0").eventName, "UI_TRAVEL_TIME_EVENT_TITLE");
    EXPECT_EQ(user->HintItemNum(), hints + 5);
    EXPECT_EQ(events->GetEventProgDataNum("20250401_traveltime"), 0);
    // Events without progress are settled too, each call one.
    int settled = 0;
    while (events->PopEventEndView()) ++settled;
    EXPECT_EQ(settled, 0);  // every later event is still ahead at this instant
    // Ten seconds past the last event's end all eleven are over. Two were settled above, which
    // leaves 9, and settled was still 0.
    events = RunAt(1756036800 + 10);
    while (events->PopEventEndView()) ++settled;
    EXPECT_EQ(settled, 9);
    // A false result means nothing is left to settle, which is also what ends the loops above.
    EXPECT_FALSE(events->PopEventEndView());
}

TEST_F(EventScheduleTest, AnotherRunningEventGetsItsOwnCurrentCard) {
    auto* events = RunAt(kEasterStart + 10);
    WinRange(events, 0, 9);
    CardMapManager::Instance()->UpdateCardMapIndex();
    ASSERT_EQ(CardMapManager::Instance()->CurCardIndex(), 1);
    // Only the clock moves here, so the managers still hold easter and card index 1 until
    // CheckCurEventParam looks again.
    SetNow(static_cast<double>(kTravelStart + 10));
    events->CheckCurEventParam();
    ASSERT_TRUE(events->CurEventParam().has_value());
    EXPECT_EQ(events->CurEventParam()->eventName, "20250401_traveltime");
    // The index must not carry over: card 1 was reached through easter's wins, and the new event
    // has none.
    EXPECT_EQ(CardMapManager::Instance()->CurCardIndex(), 0);
    EXPECT_EQ(events->GetCardName(0), "tex_20250401_traveltime_card_0");
}

}  // namespace
