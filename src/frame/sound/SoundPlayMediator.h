#pragma once
#include <string>
#include <vector>

#include "platform/mvc/Mediator.h"

namespace Quendra {

class SoundManager;

// Plays sounds on request, honouring the player's sound and music settings.
class SoundPlayMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "SoundManager";
    static constexpr float HOME_MUSIC_VOLUME = 1.0f;
    static constexpr float GAME_MUSIC_VOLUME = 0.9f;

    explicit SoundPlayMediator(SoundManager* view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;

    SoundManager* View() const;
    static bool SoundAllowed();
};

}  // namespace Quendra
