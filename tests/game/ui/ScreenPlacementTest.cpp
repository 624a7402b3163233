// Where the game screen's small pieces sit: the best-score pill's crown and number side by side, the
// floating score kept on its own row and under the top bar, the guide's hands as large as their
// buttons, and the stage banner's caption drawn above its particles.
#include "ScreenFixture.h"
#include "game/StatisticManager.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ScoreItem.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/engine/ui/DrawOrder.h"
#include "platform/engine/ui/ParticleSystem.h"

namespace screentest {
namespace {

using backend::CanvasRectOf;

class ScreenPlacementTest : public ScreenTest {};

struct PillCase {
    const char* name;
    std::int32_t best;
};

TEST_F(ScreenPlacementTest, TheBestScorePillCentresItsCrownAndNumberTogether) {
    for (const PillCase& c : {PillCase{"two digits", 40}, PillCase{"five digits", 98765}}) {
        SCOPED_TRACE(c.name);
        QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, c.best);
        StartGame();
        eng->StepSeconds(2.5);
        CoreGameView* view = Screen();
        ASSERT_TRUE(Active(view->challengeTargetNode));
        const engine::Rect pill = CanvasRectOf(view->challengeTargetNode);
        const engine::Rect crown = CanvasRectOf(view->targetSprite->gameObject());
        const engine::Rect number = CanvasRectOf(view->challengeTargetScore->gameObject());
        // The number's box is as wide as its text, so the box is where the digits are drawn.
        EXPECT_NEAR(number.width, view->challengeTargetScore->Measure(0).x, 2);
        EXPECT_GT(number.width, 0);
        // Crown, then the number a small gap after it, the pair in the middle of the pill.
        EXPECT_GE(number.xMin(), crown.xMax());
        EXPECT_LE(number.xMin() - crown.xMax(), 24);
        EXPECT_NEAR(crown.xMin() - pill.xMin(), pill.xMax() - number.xMax(), 2);
        ui->CloseUIWindow(view, false);
    }
}

TEST_F(ScreenPlacementTest, AFloatingScoreStaysOnItsRowAndUnderTheTopBar) {
    StartGame();
    eng->StepSeconds(2.5);
    CoreGameView* view = Screen();
    const engine::Rect zone = CanvasRectOf(view->gameRectTrans->gameObject());
    // A pair in the top row, and one further down.
    for (int row : {0, 2}) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::vector<std::string> board = {"345678234", "345678234", "345678234"};
        board[static_cast<std::size_t>(row)] = "19" + board[static_cast<std::size_t>(row)].substr(2);
        SetBoard(board);
        const engine::Rect pairRow = CanvasRectOf(Cell(0, row)->gameObject());
        TapPair(0, row, 1, row);
        QuendraGame::ScoreItem* item = nullptr;
        for (auto* s : view->gameObject()->GetComponentsInChildren<QuendraGame::ScoreItem>())
            if (s->IsFlying()) item = s;
        ASSERT_NE(item, nullptr);
        float highest = -1e9f;
        while (item->IsFlying()) {
            const engine::Rect label = CanvasRectOf(item->gameObject());
            EXPECT_LE(label.yMax(), zone.yMax() + 1) << "over the top bar";
            highest = std::max(highest, label.center().y);
            eng->StepSeconds(0.05);
        }
        // It never climbs past half a row above its pair, onto the digits of the row above.
        EXPECT_LE(highest, pairRow.center().y + pairRow.height / 2);
    }
}

TEST_F(ScreenPlacementTest, TheGuideHandsAreAsLargeAsTheButtonsTheyPointAt) {
    CoreGameView* view = StartHintGuide();
    ASSERT_TRUE(Active(view->hintHand));
    Tap(view->hint);
    eng->StepSeconds(2.1);
    ASSERT_TRUE(Active(view->addHand));
    struct HandCase {
        const char* name;
        engine::RectTransform* hand;
        engine::GameObject* button;
    };
    for (const HandCase& c : {HandCase{"hint", view->hintHand, view->hint->gameObject()},
                              HandCase{"add rows", view->addHand, view->addRows->gameObject()}}) {
        SCOPED_TRACE(c.name);
        const engine::Rect button = CanvasRectOf(c.button);
        // At the scale the loop starts from, the box the hand is drawn in is at least the button's size.
        c.hand->SetLocalScale({0.5f, 0.5f, 1});
        const engine::Rect hand = CanvasRectOf(c.hand->gameObject());
        EXPECT_GE(hand.width, button.width);
        EXPECT_GE(hand.height, button.height);
        // It sits under the button and reaches into it.
        EXPECT_LT(hand.center().y, button.center().y);
        EXPECT_GT(hand.yMax(), button.yMin());
        EXPECT_LT(std::abs(hand.center().x - button.center().x), button.width / 2);
    }
}

TEST_F(ScreenPlacementTest, TheStageBannerCaptionIsDrawnAboveItsParticles) {
    StartGame();
    eng->StepSeconds(2.5);
    game->ForceGameWin();
    eng->StepSeconds(1.3);
    auto* banner = ui->GetUI<Quendra::UI::CalendarStageChangeView>();
    ASSERT_NE(banner, nullptr);
    engine::RenderQueue queue;
    queue.Build(*eng);
    int caption = -1, lastParticles = -1;
    for (std::size_t i = 0; i < queue.items().size(); ++i) {
        const engine::DrawItem& item = queue.items()[i];
        if (item.graphic == banner->stageText) caption = static_cast<int>(i);
        if (item.kind == engine::DrawKind::Particles && item.particles->gameObject()->IsChildOf(banner->gameObject()))
            lastParticles = static_cast<int>(i);
    }
    ASSERT_GE(caption, 0);
    ASSERT_GE(lastParticles, 0) << "the burst plays";
    EXPECT_GT(caption, lastParticles);
}

}  // namespace
}  // namespace screentest
