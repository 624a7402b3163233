#pragma once
#include <cstdint>
#include <vector>

#include "game/guide/GuideNumGrid.h"
#include "platform/engine/Object.h"

namespace QuendraGame {

// One row of the tutorial board: the component of a pooled row object, holding its five cells left to right.
class GuideNumGridRow : public engine::Component {
public:
    ENGINE_COMPONENT(GuideNumGridRow)

    std::vector<GuideNumGrid*> row;

    // Each cell learns the row object it belongs to.
    void Awake() override;
    // Resets every cell.
    void Reset();
    // Cell i gets x = i and the given y.
    void InitXY(std::int32_t y);
    // Stops the tweens of every cell.
    void StopTweens();

    static void RegisterType();
};

}  // namespace QuendraGame
