#pragma once
#include <functional>

#include "Singleton.h"

namespace Quendra {

// Starts the asset system.
class ResManager : public Singleton<ResManager> {
public:
    // A step routine: starts the bundle manager, waits frame by frame until it is ready, then calls
    // initCompleted once.
    void InitAssets(std::function<void()> initCompleted);

private:
    friend class Singleton<ResManager>;
    ResManager() = default;
};

}  // namespace Quendra
