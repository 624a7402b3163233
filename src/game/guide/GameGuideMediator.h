#pragma once
#include <string>
#include <vector>

#include "game/guide/GameGuide.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// Binds the tutorial window's buttons and turns the tutorial controller's notifications into the
// presentation of each step.
class GameGuideMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "GameGuideMediator";
    static constexpr float ADD_ROWS_WAIT = 1.5f;

    explicit GameGuideMediator(GameGuide* view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

    // The add-rows button: only at step 6, and only once.
    static void AddRowsAction(GameGuide* view);
    // The skip button: the tutorial ends and the home page opens.
    static void SkipAction(GameGuide* view);

private:
    engine::Weak<GameGuide> mView;
};

}  // namespace Quendra::UI
