// The game screen's frame costs: an idle frame of an 11-row and of a 384-row board (the ratio shows
// whether work grows with rows off screen), a frame of a 60-row board while the score rolls and a row
// fades, and the frame that appends six rows of added digits and starts their roll-fade.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BundleWorld.h"
#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/Commands.h"
#include "frame/EventManager.h"
#include "frame/FrameTypes.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIManager.h"
#include "game/GameManagers.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameUiTypes.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "services/ABTestManager.h"
#include "tables/TableManager.h"

namespace {

using QuendraGame::GameManager;
using Quendra::UI::CoreGameView;
using Quendra::UI::UIAnimationHelper;

// The shipped bundle, a data folder, the managers in the start-up order and a normal game on screen.
struct World : benchworld::BundleWorld {
    Quendra::UI::UIManager* ui = nullptr;
    GameManager* game = nullptr;
    CoreGameView* view = nullptr;

    World()
        : BundleWorld("game-ui-bench", QUENDRA_BUNDLE_DIR, [] {
              Quendra::RegisterFrameTypes();
              Quendra::UI::RegisterGameUiTypes();
          }) {
        if (!Quendra::Table::TableManager::CurrentTable())
            Quendra::Table::TableManager::LoadTableInEditor(dir + "/bundle/Assets/Game/GameRes/Texts/TableBytes/Table.bytes");
        Quendra::GameFacade::Instance()->SendNotification(Quendra::Commands::INIT_PROXIES);
        bundle::Instantiate("Assets/Game/GameRes/Scenes/scene_main.prefab");
        QuendraGame::InitGameManagers();
        game = GameManager::Instance();
        ui = Quendra::UI::UIManager::Find();
        ui->Init();
        eng->StepFrames(1);
        Quendra::EventManager::Send(Quendra::GameEvents::DiagonalGameStart(static_cast<int>(QuendraGame::GameType::Normal)));
        eng->StepFrames(2);
        view = ui->GetUI<CoreGameView>();
    }

    // Fills rows [from, to) with live digits, none of the rows full.
    void FillRows(std::size_t from, std::size_t to) {
        const auto& m = game->GridMatrix();
        for (std::size_t y = from; y < to && y < m.size(); ++y)
            for (std::size_t x = 0; x < m[y].size(); ++x) {
                Quendra::NumGridData d(static_cast<std::int32_t>(1 + (x * 7 + y * 3) % 9), Quendra::MTColor::yellow, false);
                m[y][x]->ApplyNumGridData(&d, static_cast<std::int32_t>(y), static_cast<std::int32_t>(x));
            }
    }
    std::vector<QuendraGame::NumGrid*> RowCells(std::size_t y) const { return game->GridMatrix().at(y); }
};

// Nothing animates: what a frame costs while the player looks at the board.
void BM_IdleFrameOfRows(benchmark::State& state) {
    World w;
    const int rows = static_cast<int>(state.range(0));
    w.view->AddRows(rows - static_cast<int>(w.game->GridMatrix().size()), false);
    w.FillRows(0, static_cast<std::size_t>(rows));
    w.eng->StepSeconds(2);  // the added rows' tweens end
    for (auto _ : state) w.eng->Step(1.0 / 60.0);
    state.counters["rows"] = static_cast<double>(w.game->GridMatrix().size());
}
BENCHMARK(BM_IdleFrameOfRows)->Arg(11)->Arg(384)->Unit(benchmark::kMicrosecond);

void BM_FrameOf60RowsWithScoreRollAndRowFade(benchmark::State& state) {
    World w;
    w.view->AddRows(60 - static_cast<int>(w.game->GridMatrix().size()), false);
    w.FillRows(0, 60);
    w.eng->StepFrames(2);
    auto* helper = UIAnimationHelper::Instance();
    const std::int64_t scoreId = w.view->scoreText->gameObject()->GetInstanceID();
    std::size_t fadeRow = 0;
    tween::Sequence fade;
    for (auto _ : state) {
        // Keep one roll and one row fade running in every measured frame.
        if (!helper->GetSeq(scoreId).IsPlaying()) helper->TextRollAnim(w.view->scoreText, 37, 0.5f);
        if (!fade.IsActive() || fade.IsComplete()) {
            fade = helper->RollFadeAnim(w.RowCells(fadeRow), {}, false);
            fadeRow = (fadeRow + 7) % 60;
        }
        w.eng->Step(1.0 / 60.0);
    }
    state.counters["rows"] = static_cast<double>(w.game->GridMatrix().size());
}
BENCHMARK(BM_FrameOf60RowsWithScoreRollAndRowFade)->Unit(benchmark::kMicrosecond);

void BM_FrameAppendingSixRowsOfAddedDigits(benchmark::State& state) {
    World w;
    w.view->AddRows(54 - static_cast<int>(w.game->GridMatrix().size()), false);
    w.FillRows(0, 54);
    w.eng->StepFrames(2);
    auto* facade = Quendra::GameFacade::Instance();
    auto* helper = UIAnimationHelper::Instance();
    const std::vector<std::int32_t> digits(54, 5);
    for (auto _ : state) {
        // What the addition's continuation does in its frame: the rows, the scroll, the digits, their fade.
        facade->SendNotification(Quendra::NotiName::ADD_NEW_ROW, std::int32_t{6});
        facade->SendNotification(Quendra::NotiName::SCROLL_GAMEZONE_BOTTOM);
        w.game->FillNumToMatrixFromTop(digits, 54, 0);
        for (std::size_t y = 54; y < 60; ++y) helper->RollFadeAnim(w.RowCells(y), {}, false);
        w.eng->Step(1.0 / 60.0);

        state.PauseTiming();
        tween::KillAll();
        w.game->RemoveGridRows(54);
        w.eng->StepFrames(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameAppendingSixRowsOfAddedDigits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
