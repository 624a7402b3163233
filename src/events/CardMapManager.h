#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The card map of the running event: its cards' sizes and first levels, the current card, and the
// registry from every event name to its level table.
class CardMapManager : public Quendra::Singleton<CardMapManager> {
public:
    std::int32_t mCurCardIndex = 0;
    // The running event's own maps (card index -> cells per side, card index -> first level).
    std::map<std::int32_t, std::int32_t> mapLevelDict;
    std::map<std::int32_t, std::int32_t> mapStartLevel;

    void Init() override;
    std::int32_t CurCardIndex() const { return mCurCardIndex; }
    // Recomputes the current card from the won levels of the running event's table.
    std::int32_t UpdateCardMapIndex();
    std::int32_t GetMapCount() const { return static_cast<std::int32_t>(mapLevelDict.size()); }
    // N x N of a card in the map; 0 for any other index.
    std::int32_t GetCardGridNum(std::int32_t cardIndex) const;
    // The chosen level's place inside the current card.
    std::int32_t GetCardGridIndexByLevel() const;
    // The row with that id (level index + 1) of the running event's level table, or none.
    std::optional<EventLevelConfigWrapper> GetConfigById(std::int32_t id) const;

    // ---- the registry of level tables by event name
    static bool HasLevelTable(const std::string& eventName);
    // Rows of the event's table; 0 when the name has no table or the tables are not loaded.
    static std::int32_t LevelTableRowCount(const std::string& eventName);
    static std::optional<EventLevelConfigWrapper> LevelTableRow(const std::string& eventName, std::int32_t id);
    static std::vector<std::string> RegisteredEventNames();

private:
    friend class Quendra::Singleton<CardMapManager>;
    CardMapManager() = default;
};

}  // namespace Parlow::Scripts::Game
