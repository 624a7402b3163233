#pragma once
// The running game in-process on its real screen (the screen tests' run), without the windows the
// session opens after a game, and a recorder that notes every notification. Moves go straight to the
// model, so the rules are tested without the touch lock of taps.
#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/assets/PoolManager.h"
#include "game/ui/ScreenFixture.h"
#include "platform/rx/Timers.h"
#include "services/AnalyticsFiles.h"
#include "services/GameLogManager.h"

namespace gametest {

using QuendraGame::GameManager;
using QuendraGame::NumGrid;
using QuendraGame::NumGridRow;
using screentest::TablePath;

// Loads the shipped table file once per process; it is read-only.
inline void LoadShippedTables() {
    if (!Quendra::Table::TableManager::CurrentTable()) Quendra::Table::TableManager::LoadTableInEditor(TablePath());
}

// The windows the game session opens besides the game screen; kept out of the test bundle so only the
// model and its screen run.
inline const std::vector<std::string>& SessionWindows() {
    static const std::vector<std::string> names = {
        GameManager::GAME_WIN_VIEW,     GameManager::STAGE_CHANGE_VIEW,  GameManager::CALENDAR_WIN_VIEW,
        GameManager::CALENDAR_LOSE_VIEW, GameManager::EVENT_WIN_VIEW,    GameManager::EVENT_LOSE_VIEW};
    return names;
}

class GameTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ListenToEverything();
    }

    // The session's windows leave the bundle's path configuration.
    void BeforeRun() override {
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

    // A new run on the same data folder: nothing survives but the files.
    void Restart() {
        ScreenTest::Restart();
        ListenToEverything();
    }

    // The board as text, in the letters of SetBoard; only the rows that hold something.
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
    // Writes a board as the screen tests do, then lets the screen lay out its rows.
    void SetBoard(const std::vector<std::string>& rows) {
        ScreenTest::SetBoard(rows);
        eng->StepFrames(1);
    }

    // Starts a game of that type as the lobby does; the screen opens and builds or continues its board,
    // after the best-score banner when it shows one.
    void StartGame(QuendraGame::GameType type) {
        ScreenTest::StartGame(type);
        for (int i = 0; i < 600 && Screen() && Screen()->WaitingForBanner(); ++i) eng->StepFrames(1);
    }
    // Two selections through the model, then the 0.1 s re-test and the clear.
    void TapPair(int x1, int y1, int x2, int y2) {
        game->SelectGrid(Cell(x1, y1));
        game->SelectGrid(Cell(x2, y2));
        eng->StepSeconds(0.15);
    }
    // How many analytics events of that name the run has written.
    long AnalyticsCount(const std::string& name) {
        const auto names = servicestest::AnalyticsNames();
        return std::count(names.begin(), names.end(), name);
    }

    std::shared_ptr<testprobe::NoteProbe> noted;  // every notification

private:
    void ListenToEverything() {
        noted = std::make_shared<testprobe::NoteProbe>();
        Quendra::GameFacade::Instance()->RegisterMediator(noted);
    }
};

}  // namespace gametest
