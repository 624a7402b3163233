#include "GameFacade.h"

#include "Commands.h"
#include "InitProxyCommand.h"
#include "SingletonRegistry.h"
#include "StartupCommand.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "frame/TimeTool.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/UndoManager.h"
#include "profile/UserProxy.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"
#include "services/NativeManager.h"

namespace Quendra {

GameFacade::GameFacade() = default;

GameFacade::~GameFacade() { *mAlive = false; }

GameFacade* GameFacade::Instance() {
    const bool existed = mvc::Facade::HasInstance();
    mvc::Facade& f = mvc::Facade::GetInstance([] { return std::make_unique<GameFacade>(); });
    if (!existed) SingletonRegistry::Add([] { mvc::Facade::RemoveInstance(); });
    auto* game = dynamic_cast<GameFacade*>(&f);
    if (!game) engine::LogError("GameFacade: the application's facade is not a GameFacade");
    return game;
}

void GameFacade::InitializeController() {
    mvc::Facade::InitializeController();
    RegisterCommand<StartupCommand>(Commands::START_UP);
    RegisterCommand<InitProxyCommand>(Commands::INIT_PROXIES);

    auto& eng = engine::Engine::Current();
    std::weak_ptr<bool> alive = mAlive;
    eng.OnQuit().Connect([this, alive] {
        if (auto a = alive.lock(); a && *a) OnApplicationQuit();
    });
    eng.OnPause().Connect([this, alive](bool paused) {
        if (auto a = alive.lock(); a && *a) OnApplicationPause(paused);
    });
}

Quendra::UserProxy* GameFacade::UserProxy() const {
    return RetrieveProxyAs<Quendra::UserProxy>(Quendra::UserProxy::NAME).get();
}

void GameFacade::Launch(std::shared_ptr<mvc::Mediator> loadingPageMediator) {
    if (loadingPageMediator) RegisterMediator(std::move(loadingPageMediator));
    SendNotification(Commands::START_UP);
}

namespace {

using QuendraGame::GameManager;
using QuendraGame::GameState;
using QuendraGame::GameType;

// A game whose board is on the screen. Before that (no game, or the banner still up over a board
// not yet filled from the save) a save would overwrite the player's kept game with an empty one.
bool BoardLoaded(GameState state) { return state != GameState::None && state != GameState::Init; }

// The normal game and its undo steps: kept in every loaded state but a lost game. A won stage is kept
// as its cleared board, and the next stage opens when it is continued.
void SaveNormalGame(GameState state) {
    if (!BoardLoaded(state) || state == GameState::Lose) return;
    QuendraGame::SaveManager::Instance()->SaveGame();
    QuendraGame::UndoManager::Instance()->Save();
}

void SaveEventGame() {
    auto* events = QuendraGame::EventActivityManager::Instance();
    const auto& param = events->CurEventParam();
    if (!param || !TimeTool::IsOutEventEnd(param->endTimestamp)) events->SaveEventProgData(false);
}

}  // namespace

void GameFacade::OnApplicationQuit() {
    if (mQuitHandled) return;
    // A desktop window is closed rather than sent to the background, so quitting leaves the
    // reminders behind as going to the background does.
    ScheduleRemindersWhenWanted();
    mQuitHandled = true;
    GameManager* gm = GameManager::Instance();
    const GameState state = gm->GameState();
    if (BoardLoaded(state)) {
        switch (gm->GameType()) {
            case GameType::Normal: SaveNormalGame(state); break;
            case GameType::Challenge: {
                auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
                // Only a lost day starts over; a won stage is kept to go on from.
                if (state == GameState::Lose)
                    if (auto* rec = calendar->GetSelectDateCalendarChallengeStruct()) {
                        rec->earnScore = 0;
                        gm->Reset();
                    }
                calendar->Save(false);
                break;
            }
            case GameType::Event: SaveEventGame(); break;
            default: break;
        }
    }
    if (auto* user = UserProxy()) user->SaveGoogleAdsTaichiData();
}

void GameFacade::OnApplicationPause(bool paused) {
    auto* native = Parlow::Scripts::Native::NativeManager::Instance();
    if (!paused) {
        Parlow::Scripts::Ads::GameAdsManager::Instance()->SetIsRvPlayed(false);
        AdsManager::Instance()->ResetShowAdPausedGame();
        native->RemoveLocalNoti();
        return;
    }
    ScheduleRemindersWhenWanted();
    auto* user = UserProxy();
    GameManager* gm = GameManager::Instance();
    const GameState state = gm->GameState();
    if (BoardLoaded(state)) {
        switch (gm->GameType()) {
            case GameType::Normal: SaveNormalGame(state); break;
            case GameType::Challenge: QuendraGame::CalendarChallengeManager::Instance()->Save(false); break;
            case GameType::Event: SaveEventGame(); break;
            default: break;
        }
    }
    if (user) user->SaveGoogleAdsTaichiData();
}

void GameFacade::ScheduleRemindersWhenWanted() {
    auto* native = Parlow::Scripts::Native::NativeManager::Instance();
    if (auto* user = UserProxy(); user && user->PopNoti() && native->AreNotificationsEnabled()) native->AddLocalNoti();
}

}  // namespace Quendra
