#pragma once
// The game in-process on a day of the Easter event, with the event's windows registered; helpers to
// open the card map, win levels and read the cells.
#include "game/ui/ScreenFixture.h"

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "lobby/CardItem.h"
#include "lobby/CardMask.h"
#include "lobby/EventUiTypes.h"
#include "lobby/LevelView.h"
#include "progression/CompleteCardRewardView.h"

namespace eventtest {

using Parlow::Scripts::Game::CardMapManager;
using Quendra::UI::CardItem;
using Quendra::UI::CardMask;
using Quendra::UI::LevelView;
using QuendraGame::EventActivityManager;
using QuendraGame::GameType;
using QuendraGame::GameState;
using Quendra::UI::CoreGameView;

class EventTest : public screentest::ScreenTest {
protected:
    static constexpr std::int64_t kEasterStart = 1742659200;
    static constexpr std::int64_t kEasterEnd = 1743508800;
    static constexpr std::int64_t kInEaster = kEasterStart + 3 * 86400;

    void BeforeRun() override {
        Quendra::UI::RegisterEventUiTypes();
        SetNow(static_cast<double>(startAt));
    }
    // A new run on the same files at that instant (a kill and a start).
    void RestartAt(std::int64_t at) {
        startAt = at;
        Restart();
    }

    EventActivityManager* Events() { return EventActivityManager::Instance(); }
    CardMapManager* Cards() { return CardMapManager::Instance(); }

    LevelView* OpenMap(bool fromWin = false) {
        auto* view = dynamic_cast<LevelView*>(ui->OpenUIWindow(LevelView::kFullClassName, true));
        if (view) view->Refresh(fromWin ? Quendra::UI::UIObjs{std::string(LevelView::FROM_WIN)} : Quendra::UI::UIObjs{});
        eng->StepSeconds(0.5);
        return view;
    }
    LevelView* Map() { return ui->GetUI<LevelView>(); }

    // Levels won and saved as a played win saves them.
    void WinLevels(int from, int to) {
        for (int level = from; level < to; ++level) {
            Events()->SetCurEventLevelId(level);
            Events()->GenerateEventLevelData();
            Events()->SaveEventProgData(true);
        }
        Events()->SetCurEventLevelId(-1);
    }
    // The running event game reaches its target; the win pop-up follows 0.6 s later.
    void ReachTarget() {
        const auto* record = Events()->GetEventDataStruct(Events()->CurEventLevelId());
        ASSERT_NE(record, nullptr);
        game->AddScore(record->targetScore - game->Score(), QuendraGame::AddScorePos::Normal);
    }

    CardMask* CellOf(CardItem* card, int level) {
        for (auto& weak : card->CardMasks())
            if (CardMask* m = weak.get(); m && m->Level() == level) return m;
        return nullptr;
    }
    // Cells of a card still covering the picture.
    int CoveredCells(CardItem* card) {
        int n = 0;
        for (auto& weak : card->CardMasks())
            if (CardMask* m = weak.get(); m && m->gameObject()->activeSelf()) ++n;
        return n;
    }

    std::int64_t startAt = kInEaster;
};

}  // namespace eventtest
