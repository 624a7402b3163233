#include "CardMapManager.h"

namespace Parlow::Scripts::Game {

std::optional<EventLevelConfigWrapper> CardMapManager::GetConfigById(std::int32_t id) const {
    auto it = mLevelConfigs.find(id);
    if (it == mLevelConfigs.end()) return std::nullopt;
    return it->second;
}

}  // namespace Parlow::Scripts::Game
