#pragma once
#include <memory>

#include "platform/engine/Signal.h"
#include "platform/mvc/Facade.h"

namespace Quendra {

class UserProxy;

// The application's facade: wires the start-up commands, saves on pause and quit, and gives every
// part of the game the player's profile.
class GameFacade : public mvc::Facade {
public:
    GameFacade();
    ~GameFacade() override;

    // The facade, made and initialised on first use.
    static GameFacade* Instance();

    // The registered profile store; null before "init.proxies" has run.
    Quendra::UserProxy* UserProxy() const;

    // Registers the loading screen's mediator, then sends "start.up".
    void Launch(std::shared_ptr<mvc::Mediator> loadingPageMediator);

    // The application's quit notice (handled once) and every change of its pause state: the running
    // game is saved by its type and state, and the ad revenue in every case.
    virtual void OnApplicationQuit();
    virtual void OnApplicationPause(bool paused);

protected:
    void InitializeController() override;

private:
    // The local reminders, when the player wants them and notifications are enabled.
    void ScheduleRemindersWhenWanted();
    // Cleared when the facade goes, so a subscription outliving it does nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    bool mQuitHandled = false;
};

}  // namespace Quendra
