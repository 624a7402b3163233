#pragma once
#include "frame/EventManager.h"
#include "frame/Singleton.h"

namespace QuendraGame {

// forward: the first-run tutorial's manager; only what the start-up chain calls. Until the tutorial is
// built, a tutorial request (GuideGameStart) says so on stderr and leads to the home page, where the
// tutorial ends, so a first run is still playable.
class GameGuideManager : public Quendra::Singleton<GameGuideManager> {
public:
    void Init() override;

private:
    friend class Quendra::Singleton<GameGuideManager>;
    GameGuideManager() = default;
    ~GameGuideManager() override { mStart.Dispose(); }
    Quendra::EventSubscription mStart;
};

}  // namespace QuendraGame
