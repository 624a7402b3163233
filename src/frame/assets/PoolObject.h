#pragma once
#include "platform/engine/Object.h"

namespace Quendra::Pool {

// Put on every pooled instance: whether it is back in its pool.
class PoolObject : public engine::Component {
public:
    ENGINE_COMPONENT(PoolObject)
    bool isRecycled = false;
};

}  // namespace Quendra::Pool
