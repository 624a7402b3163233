#pragma once
#include <string>
#include <vector>

#include "game/ui/CoreGameView.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// Binds the game screen's buttons and turns the game model's notifications into screen updates.
class CoreGameViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "CoreGameViewMediator";

    explicit CoreGameViewMediator(CoreGameView* view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    engine::Weak<CoreGameView> mView;
};

}  // namespace Quendra::UI
