// Every text of the game screen against what is drawn under it, in both skins: the digits of a cell in
// each of its states, the top bar, the counts, the bubbles, the banners and the floating score. Live
// digits and captions reach the guidelines' bars; a cleared digit stays drawn but faded below them.
#include <functional>

#include "ContrastProbe.h"
#include "ScreenFixture.h"
#include "game/StatisticManager.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/ScoreItem.h"
#include "platform/engine/ui/Text.h"

namespace screentest {
namespace {

// The bool parameter is the dark mode flag, so each test body runs once per skin. The renderer
// belongs to the fixture, so a test gets a fresh one each time.
class ContrastTest : public ScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The renderer takes the engine, so the base SetUp comes first. A failed start ends SetUp
        // here, and gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(sdl.Start(*eng));
        user->SetDarkMode(GetParam());
        user->SetHintItemNum(3);
    }
    void TearDown() override {
        // Stopped before the base TearDown, in the reverse order of SetUp.
        sdl.Stop();
        ScreenTest::TearDown();
    }
    // The ASSERTs inside ExpectReadable leave only that helper, so one missing or hidden text
    // fails the test while the texts after it are still measured.
    void Expect(const std::string& what, engine::Text* text, double bar) { contrast::ExpectReadable(sdl, *eng, what, text, bar); }
    // Walks the board row by row and returns the first match, or nullptr when no cell fits. Empty
    // slots are skipped, so pick is not called with null.
    NumGrid* FindCell(const std::function<bool(const NumGrid*)>& pick) {
        for (const auto& row : game->GridMatrix())
            for (NumGrid* c : row)
                if (c && pick(c)) return c;
        return nullptr;
    }
    OffscreenRenderer sdl;
};

TEST_P(ContrastTest, DigitsInEveryStateOfACell) {
    StartGame();
    eng->StepSeconds(2);
    // Pairs down the first column; one digit cleared, greyed as play leaves it.
    SetBoard({"12b456784", "9c5......"});
    game->Hint();
    eng->StepSeconds(0.5);
    NumGrid* hinted = FindCell([](const NumGrid* c) { return c->IsHintState(); });
    ASSERT_NE(hinted, nullptr);
    NumGrid* plain = FindCell([](const NumGrid* c) { return c->IsLive() && !c->IsHintState(); });
    ASSERT_NE(plain, nullptr);
    // Measured with Of instead of Expect because the ratio is needed again at the end, as the
    // yardstick for the cleared digit.
    const contrast::Measure live = contrast::Of(sdl, *eng, plain->num);
    EXPECT_GE(live.ratio, contrast::kLarge) << "digit: text " << contrast::Hex(live.shown) << " on " << contrast::Hex(live.under);
    Expect("hinted digit", hinted->num, contrast::kLarge);

    NumGrid* selected = FindCell([](const NumGrid* c) { return c->IsLive() && !c->IsHintState(); });
    TapCell(selected->X(), selected->Y());
    eng->StepSeconds(0.5);
    ASSERT_TRUE(Active(selected->selectedBg));
    Expect("selected digit", selected->num, contrast::kLarge);

    // Cleared digits are meant faded: still drawn, well under a live one.
    const contrast::Measure cleared = contrast::Of(sdl, *eng, Cell(2, 0)->num);
    // A ratio of 1 would mean a digit in exactly the colour under it, so the floor of 1.05 proves
    // that something is still visible.
    EXPECT_GT(cleared.ratio, 1.05) << contrast::Hex(cleared.shown) << " on " << contrast::Hex(cleared.under);
    // The limit follows the live digit of the same skin: a live ratio of 8 allows a cleared one
    // below 4.
    EXPECT_LT(cleared.ratio, live.ratio / 2);
}

TEST_P(ContrastTest, CaptionsCountsBubblesAndBanners) {
    // The opening banner needs a best score above zero, and it has to be there before StartGame.
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, 40);
    StartGame();
    // At 0.9 s the banner is still up. Its fade counts in the measured colour, so a much earlier
    // or later moment would give a lower ratio.
    eng->StepSeconds(0.9);
    auto* banner = ui->GetUI<Quendra::UI::ChallengeTargetBannerView>();
    ASSERT_NE(banner, nullptr);
    Expect("best-score banner caption", banner->scoreTitleText, contrast::kText);
    Expect("best-score banner number", banner->scoreText, contrast::kLarge);
    // Now 2.4 s after the start, when the banner is gone and no longer covers the screen.
    eng->StepSeconds(1.5);

    CoreGameView* view = Screen();
    Expect("stage caption", view->stageText, contrast::kText);
    Expect("score", view->scoreText, contrast::kLarge);
    Expect("best score", view->challengeTargetScore, contrast::kText);
    Expect("additions left", view->addNumText, contrast::kText);
    Expect("undos owned", view->undoNumText, contrast::kText);
    Expect("hints owned", view->hintNumText, contrast::kText);

    view->PlayAddBtnShowAnim();
    eng->StepSeconds(0.6);
    Expect("add-rows bubble", view->hintBubble->GetComponentInChildren<engine::Text>(), contrast::kText);

    view->ShowBreakRecord();
    eng->StepSeconds(1.2);
    Expect("new record badge", view->breakRecordFlag->GetComponentInChildren<engine::Text>(), contrast::kText);

    // A pair cleared in play; its label holds over the board.
    SetBoard({"19.......", "2345678.."});
    TapPair(0, 0, 1, 0);
    // Short enough to catch the label before it flies off and returns to its pool.
    eng->StepSeconds(0.4);
    auto floats = view->gameObject()->GetComponentsInChildren<QuendraGame::ScoreItem>();
    ASSERT_FALSE(floats.empty());
    Expect("floating score", floats.back()->scoreText, contrast::kText);

    game->ForceGameWin();
    // The banner opens some time after the win and closes by itself, so the sum has to land
    // between the two.
    eng->StepSeconds(1 + 1.9);
    auto* stage = ui->GetUI<Quendra::UI::CalendarStageChangeView>();
    ASSERT_NE(stage, nullptr);
    Expect("stage banner", stage->stageText, contrast::kLarge);
}

TEST_P(ContrastTest, TargetCaptionOfAChallenge) {
    auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
    const Quendra::TimeTool::Date day(2025, 3, 7);
    calendar->SetHasEnterDate(day);
    QuendraGame::CalendarChallengeStruct rec;
    // The key comes from the same day that was entered, which is how the game finds this record
    // and its target.
    rec.dateKey = QuendraGame::CalendarChallengeManager::GetDataKey(day);
    rec.targetScore = 400;
    calendar->AddCalendarChallenge(rec.dateKey, rec);
    StartGame(GameType::Challenge);
    eng->StepSeconds(2.5);
    CoreGameView* view = Screen();
    Expect("target caption", view->targetGoal, contrast::kText);
    Expect("target", view->challengeTargetScore, contrast::kText);
}

INSTANTIATE_TEST_SUITE_P(Skins, ContrastTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "dark" : "light"; });

}  // namespace
}  // namespace screentest
