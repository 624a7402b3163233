#pragma once

namespace Quendra {

// Names of the two start-up commands registered by the facade.
struct Commands {
    static constexpr const char* START_UP = "start.up";
    static constexpr const char* INIT_PROXIES = "init.proxies";
};

}  // namespace Quendra
