#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Game {

// One row of an event level table as handed to the game.
struct EventLevelConfigWrapper {
    std::int32_t id = 0;
    std::int32_t diff = 0;
    std::int32_t target = 0;

    EventLevelConfigWrapper() = default;
    EventLevelConfigWrapper(std::int32_t i, std::int32_t d, std::int32_t t) : id(i), diff(d), target(t) {}
};

// The card map of the running event. Only what the running game reads is here so far: the current
// card and the level rows, which the event registry fills once it comes (tests set them).
// forward: the card map itself comes with the event registry.
class CardMapManager : public Quendra::Singleton<CardMapManager> {
public:
    std::int32_t mCurCardIndex = 0;

    std::int32_t CurCardIndex() const { return mCurCardIndex; }
    // The level row with that id (level index + 1) of the running event, or none.
    std::optional<EventLevelConfigWrapper> GetConfigById(std::int32_t id) const;

    void SetLevelConfigs(std::map<std::int32_t, EventLevelConfigWrapper> configs) { mLevelConfigs = std::move(configs); }

private:
    friend class Quendra::Singleton<CardMapManager>;
    CardMapManager() = default;
    std::map<std::int32_t, EventLevelConfigWrapper> mLevelConfigs;
};

}  // namespace Parlow::Scripts::Game
