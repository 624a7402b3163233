#pragma once
#include "Singleton.h"

namespace Quendra {

class ConfigReader {};
class ConfigWriter {};

// Holds a configuration reader and writer; nothing in the game uses it yet.
class ConfigManager : public Singleton<ConfigManager> {
public:
    ConfigReader mCR;
    ConfigWriter mCW;

private:
    friend class Singleton<ConfigManager>;
    ConfigManager() = default;
};

}  // namespace Quendra
