#pragma once
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Log {

// The single entry for analytics. Only the two settings reports are here yet; each is recorded
// under its event name so callers can be checked. The catalogue and its relays come with the services.
class GameLogManager : public Quendra::Singleton<GameLogManager> {
public:
    void LogSoundState(bool isOpen);
    void LogMusicState(bool isOpen);

    // Event names reported so far, in order.
    const std::vector<std::string>& RecordedEvents() const { return mRecordedEvents; }

private:
    friend class Quendra::Singleton<GameLogManager>;
    GameLogManager() = default;
    std::vector<std::string> mRecordedEvents;
};

}  // namespace Parlow::Scripts::Log
