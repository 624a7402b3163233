#include "GameFacade.h"

#include "Commands.h"
#include "InitProxyCommand.h"
#include "SingletonRegistry.h"
#include "StartupCommand.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "profile/UserProxy.h"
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

// The running game's own saves (normal game, challenge, event) join these handlers with the game
// managers; the accumulated ad revenue is saved whatever the game.
void GameFacade::OnApplicationQuit() {
    // A desktop window is closed rather than sent to the background, so quitting leaves the
    // reminders behind as going to the background does.
    ScheduleRemindersWhenWanted();
    if (auto* user = UserProxy()) user->SaveGoogleAdsTaichiData();
}

void GameFacade::OnApplicationPause(bool paused) {
    if (!paused) {
        Parlow::Scripts::Native::NativeManager::Instance()->RemoveLocalNoti();
        return;
    }
    ScheduleRemindersWhenWanted();
    if (auto* user = UserProxy()) user->SaveGoogleAdsTaichiData();
}

void GameFacade::ScheduleRemindersWhenWanted() {
    auto* native = Parlow::Scripts::Native::NativeManager::Instance();
    if (auto* user = UserProxy(); user && user->PopNoti() && native->AreNotificationsEnabled()) native->AddLocalNoti();
}

}  // namespace Quendra
