#pragma once
#include <string>

namespace Quendra::Pool {

// One start-up preload: the template path (also the pool key), instances made at preload, pool capacity.
struct PoolItem {
    std::string assetPath;
    int initialCount = 0;
    int overflowCount = 0;
};

}  // namespace Quendra::Pool
