#pragma once
// The running game in-process: engine, data folder and clock of a test, the shipped assets in a
// temporary bundle, the profile, the table file, the UI root and the managers initialised in the
// start-up order. The real core game screen plays the screen's side; a recorder notes every
// notification.
#include <gtest/gtest.h>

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
#include "frame/FrameFixture.h"
#include "frame/FrameTypes.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIManager.h"
#include "game/GameManagers.h"
#include "game/GameManager.h"
#include "game/NumGridRow.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameUiTypes.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/mvc/Mediator.h"
#include "platform/rx/Timers.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"
#include "services/GameAdsRecorder.h"
#include "services/AnalyticsFiles.h"
#include "services/GameLogManager.h"
#include "tables/TableManager.h"

namespace gametest {

using QuendraGame::GameManager;
using QuendraGame::NumGrid;
using QuendraGame::NumGridRow;

inline std::string TablePath() {
    return std::string(QUENDRA_BUNDLE_DIR) + "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes";
}

// Loads the shipped table file once per process; it is read-only.
inline void LoadShippedTables() {
    if (!Quendra::Table::TableManager::CurrentTable()) Quendra::Table::TableManager::LoadTableInEditor(TablePath());
}

// The windows the game session opens besides the game screen; kept out of the test bundle so only the
// model and its screen run.
inline const std::vector<std::string>& SessionWindows() {
    static const std::vector<std::string> names = {
        GameManager::GAME_WIN_VIEW,     GameManager::STAGE_CHANGE_VIEW,
        GameManager::CALENDAR_WIN_VIEW, GameManager::CALENDAR_LOSE_VIEW, GameManager::EVENT_WIN_VIEW,
        GameManager::EVENT_LOSE_VIEW};
    return names;
}

// Notes every notification, with its body as it arrived.
class NoteRecorder : public mvc::Mediator {
public:
    NoteRecorder() : mvc::Mediator("TestNoteRecorder") {}

    std::vector<std::string> ListNotificationInterests() const override {
        return {Quendra::NotiName::ALL.begin(), Quendra::NotiName::ALL.end()};
    }
    void HandleNotification(const mvc::Notification& note) override {
        notes.push_back(note.GetName());
        bodies.push_back(note.GetBody());
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(notes.begin(), notes.end(), name)); }
    // The bodies of every notification of that name, in order.
    template <class T>
    std::vector<T> BodiesOf(const std::string& name) const {
        std::vector<T> out;
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i] == name)
                if (auto* b = std::any_cast<T>(&bodies[i])) out.push_back(*b);
        return out;
    }
    void Clear() {
        notes.clear();
        bodies.clear();
    }

    std::vector<std::string> notes;
    std::vector<std::any> bodies;
};

class GameTest : public FrameTest {
protected:
    static constexpr std::int64_t kNow = 1741348800;  // 2025-03-07 12:00:00 UTC

    void SetUp() override {
        FrameTest::SetUp();
        SetNow(static_cast<double>(kNow));
        LayOutBundle();
        LoadShippedTables();
        StartRun();
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }

    // The build's bundle (assets with the generated sounds and table file) without the session's windows.
    void LayOutBundle() {
        bundleDir = dir + "/bundle";
        std::filesystem::create_directories(bundleDir);
        std::filesystem::copy(std::string(QUENDRA_BUNDLE_DIR), bundleDir, std::filesystem::copy_options::recursive);
        auto cfgFile = std::filesystem::path(bundleDir) / "Assets/Game/GameRes/Configs/UIAssetPathConfig.asset";
        std::ifstream in(cfgFile);
        nlohmann::json cfg = nlohmann::json::parse(in, nullptr, false, true);
        in.close();
        nlohmann::json kept = nlohmann::json::array();
        for (auto& pair : cfg["pathList"]) {
            const std::string cls = pair.value("uiBaseClassName", "");
            if (std::find(SessionWindows().begin(), SessionWindows().end(), cls) == SessionWindows().end())
                kept.push_back(pair);
        }
        cfg["pathList"] = kept;
        std::ofstream(cfgFile) << cfg.dump(1);
    }

    // A run of the application: profile, scene, managers in the start-up order, the recorder.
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
        game = GameManager::Instance();
        ui = Quendra::UI::UIManager::Find();
        ASSERT_NE(ui, nullptr);
        ui->Init();
        noted = std::make_shared<NoteRecorder>();
        Quendra::GameFacade::Instance()->RegisterMediator(noted);
        eng->StepFrames(1);
    }

    // A new run on the same data folder: nothing survives but the files.
    void Restart() {
        Quendra::SingletonRegistry::ResetAllForTests();
        save::SaveFile::ResetCache();
        bundle::BundleManager::Instance().ClearCache();
        eng.reset();
        eng = std::make_unique<engine::Engine>();
        eng->Seed(777);
        SetNow(static_cast<double>(kNow));
        StartRun();
    }

    // Writes a board: one text of nine per row, '1'..'9' live, 'a'..'i' cleared 1..9, '.' empty;
    // the board gets at least InitGridRows rows and the game runs on it.
    void SetBoard(const std::vector<std::string>& rows) {
        const int total = std::max<int>(static_cast<int>(rows.size()), game->InitGridRows());
        Quendra::UI::CoreGameView* view = Screen();
        ASSERT_NE(view, nullptr) << "no game screen: start a game first";
        view->InitRows(total);
        for (std::size_t y = 0; y < rows.size(); ++y) {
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
        }
        game->SetGameState(QuendraGame::GameState::Running);
        game->FindClearableGrids();
        eng->StepFrames(1);  // the screen lays out its rows
    }
    // The board as text, in the same letters; only the rows that hold something.
    std::vector<std::string> BoardText() const {
        std::vector<std::string> out;
        for (const auto& row : game->GridMatrix()) {
            std::string s;
            for (const NumGrid* c : row)
                s += c->Value() == -1 ? '.' : static_cast<char>(c->Cleared() ? 'a' + c->Value() - 1 : '0' + c->Value());
            out.push_back(s);
        }
        while (!out.empty() && out.back() == ".........") out.pop_back();
        return out;
    }
    Quendra::UI::CoreGameView* Screen() const { return ui ? ui->GetUI<Quendra::UI::CoreGameView>() : nullptr; }
    NumGrid* Cell(int x, int y) const { return game->GridMatrix().at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)); }

    // Starts a game of that type as the lobby does; the screen opens and builds or continues its board,
    // after the best-score banner when it shows one.
    void StartGame(QuendraGame::GameType type) {
        Quendra::EventManager::Send(Quendra::GameEvents::DiagonalGameStart(static_cast<int>(type)));
        eng->StepFrames(2);
        for (int i = 0; i < 600 && Screen() && Screen()->WaitingForBanner(); ++i) eng->StepFrames(1);
    }
    // Two taps, then the 0.1 s re-test and the clear.
    void TapPair(int x1, int y1, int x2, int y2) {
        game->SelectGrid(Cell(x1, y1));
        game->SelectGrid(Cell(x2, y2));
        eng->StepSeconds(0.15);
    }
    Parlow::Scripts::Ads::GameAdsRecorder* Ads() { return Parlow::Scripts::Ads::GameAdsRecorder::Instance(); }
    // How many analytics events of that name the run has written.
    long AnalyticsCount(const std::string& name) {
        const auto names = servicestest::AnalyticsNames();
        return std::count(names.begin(), names.end(), name);
    }

    std::function<void()> beforeManagers;
    std::string bundleDir;
    engine::GameObject* root = nullptr;
    Quendra::UserProxy* user = nullptr;
    GameManager* game = nullptr;
    Quendra::UI::UIManager* ui = nullptr;
    std::shared_ptr<NoteRecorder> noted;
};

}  // namespace gametest
