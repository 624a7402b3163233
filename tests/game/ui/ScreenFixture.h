#pragma once
// The game in-process with its real screen: engine, data folder and clock of a test, the shipped assets
// in a temporary bundle (every window kept), the profile, the table file, the UI root, and the managers
// in the start-up order. Taps go through the pointer events, so hit-testing and the touch lock count.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/Commands.h"
#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/FrameFixture.h"
#include "frame/FrameTypes.h"
#include "frame/NoteProbe.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/ui/UIManager.h"
#include "game/GameManagers.h"
#include "game/GameManager.h"
#include "game/NumGridRow.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameUiTypes.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/mvc/Mediator.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"
#include "services/AdsManager.h"
#include "services/AdsTestSupport.h"
#include "services/GameAdsManager.h"
#include "services/GameAdsRecorder.h"
#include "tables/TableManager.h"

namespace screentest {

using QuendraGame::GameManager;
using QuendraGame::GameState;
using QuendraGame::GameType;
using QuendraGame::NumGrid;
using Quendra::UI::CoreGameView;

inline std::string TablePath() {
    return std::string(QUENDRA_BUNDLE_DIR) + "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes";
}

using testprobe::NoteProbe;

class ScreenTest : public FrameTest {
protected:
    static constexpr std::int64_t kNow = 1741348800;  // 2025-03-07 12:00:00 UTC

    void SetUp() override {
        FrameTest::SetUp();
        SetNow(static_cast<double>(kNow));
        LayOutBundle();
        BeforeRun();
        if (!Quendra::Table::TableManager::CurrentTable()) Quendra::Table::TableManager::LoadTableInEditor(TablePath());
        StartRun();
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }

    // Runs before the scene is made (a test's screen size, for one).
    virtual void BeforeRun() {}

    void LayOutBundle() { bundleDir = CopyBuildBundle(); }

    void StartRun() {
        Quendra::RegisterFrameTypes();
        Quendra::UI::RegisterGameUiTypes();
        bundle::BundleManager::Instance().Init(bundleDir);
        bundle::BundleManager::Instance().ClearCache();
        engine::EventSystem::Current();
        Quendra::GameFacade::Instance()->SendNotification(Quendra::Commands::INIT_PROXIES);
        user = Quendra::GameFacade::Instance()->UserProxy();
        ASSERT_NE(user, nullptr);
        if (beforeManagers) beforeManagers();
        root = bundle::Instantiate("Assets/Game/GameRes/Scenes/scene_main.prefab");
        ASSERT_NE(root, nullptr);
        Quendra::LogManager::Init3rdLogSDK();
        QuendraGame::InitGameManagers();
        // Interstitials come only to the tests that load one (servicestest::LoadFormat).
        ads::LocalAdNetwork::Of().SetFill(ads::AdFormat::Interstitial, ads::Fill::Empty);
        game = GameManager::Instance();
        ui = Quendra::UI::UIManager::Find();
        ASSERT_NE(ui, nullptr);
        ui->Init();
        eng->StepFrames(1);
    }

    // A new run on the same data folder: nothing survives but the files (the test's own set-up runs again).
    void Restart() {
        bundle::BundleManager::Instance().ClearCache();
        NewProcess(static_cast<double>(kNow));
        eng->Seed(777);
        BeforeRun();
        StartRun();
    }

    // ---- driving
    void StartGame(GameType type = GameType::Normal) {
        Quendra::EventManager::Send(Quendra::GameEvents::DiagonalGameStart(static_cast<int>(type)));
        eng->StepFrames(2);
    }
    // A press in one frame and the release in the next, at the centre of the object, as a finger does.
    void Tap(const engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        engine::Vector2 at = backend::TapPointOf(go);
        eng->input().QueuePointer({engine::PointerPhase::Down, at, {}});
        eng->StepFrames(1);
        eng->input().QueuePointer({engine::PointerPhase::Up, at, {}});
        eng->StepFrames(1);
    }
    void Tap(const engine::Component* c) { Tap(c ? c->gameObject() : nullptr); }
    void TapCell(int x, int y) { Tap(Cell(x, y)->gridBg); }
    void TapPair(int x1, int y1, int x2, int y2) {
        TapCell(x1, y1);
        TapCell(x2, y2);
        eng->StepSeconds(0.15);
    }
    void Back() {
        eng->input().PressBack();
        eng->StepFrames(1);
    }

    // ---- reading
    CoreGameView* Screen() { return ui->GetUI<CoreGameView>(); }
    template <class W>
    W* Open() {
        return ui->GetUI<W>();
    }
    NumGrid* Cell(int x, int y) const { return game->GridMatrix().at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)); }
    int LiveDigits() const {
        int n = 0;
        for (const auto& row : game->GridMatrix())
            for (const NumGrid* c : row)
                if (c && c->IsLive()) ++n;
        return n;
    }
    // The first pair of the board whose cells can be tapped (both in the visible part of the board).
    bool FirstPair(int& x1, int& y1, int& x2, int& y2) {
        for (const auto& p : game->FindClearableGrids()) {
            if (p.grid1->Y() >= game->InitGridRows() - 1 || p.grid2->Y() >= game->InitGridRows() - 1) continue;
            x1 = p.grid2->X();
            y1 = p.grid2->Y();
            x2 = p.grid1->X();
            y2 = p.grid1->Y();
            return true;
        }
        return false;
    }

    // Writes a board onto the screen's rows: one text of nine per row, '1'..'9' live, 'a'..'i' cleared,
    // '.' empty. The screen's rows stay; only the cells change, and the game runs on them.
    void SetBoard(const std::vector<std::string>& rows) {
        CoreGameView* view = Screen();
        ASSERT_NE(view, nullptr);
        view->InitRows(std::max<int>(static_cast<int>(rows.size()), game->InitGridRows()));
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < 9; ++x) {
                const char c = x < rows[y].size() ? rows[y][x] : '.';
                Quendra::NumGridData d(-1, Quendra::MTColor::yellow, false);
                if (c >= '1' && c <= '9') d.value = c - '0';
                if (c >= 'a' && c <= 'i') {
                    d.value = c - 'a' + 1;
                    d.cleared = true;
                }
                Cell(static_cast<int>(x), static_cast<int>(y))->ApplyNumGridData(&d, static_cast<int>(y), static_cast<int>(x));
            }
        game->SetGameState(GameState::Running);
        game->FindClearableGrids();
    }

    // A game on a board without a pair, with hints owned: the hint guide points at the hint button.
    CoreGameView* StartHintGuide() {
        user->SetHintItemNum(2);
        StartGame();
        eng->StepSeconds(2.5);
        SetBoard({"12.......", "34......."});
        Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::CHECK_HINT_GUIDE);
        return Screen();
    }

    Parlow::Scripts::Ads::GameAdsRecorder* Ads() { return Parlow::Scripts::Ads::GameAdsRecorder::Instance(); }
    bool IsOpen(const std::string& cls) { return ui->GetUI(cls) != nullptr; }
    static bool Active(const engine::Component* c) { return c && c->gameObject() && c->gameObject()->activeInHierarchy(); }
    static bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

    std::function<void()> beforeManagers;
    std::string bundleDir;
    engine::GameObject* root = nullptr;
    Quendra::UserProxy* user = nullptr;
    GameManager* game = nullptr;
    Quendra::UI::UIManager* ui = nullptr;
};

}  // namespace screentest
