#pragma once
#include <cstdint>
#include <vector>

#include "game/NumGrid.h"
#include "platform/engine/Object.h"

namespace QuendraGame {

// One board row: the component of a pooled row object, holding its nine cells left to right.
class NumGridRow : public engine::Component {
public:
    ENGINE_COMPONENT(NumGridRow)

    NumGridRow() { row.reserve(9); }

    std::vector<NumGrid*> row;

    // A cell built from its own template cannot name the row it sits in; the row names itself.
    void Awake() override;

    // Resets every cell.
    void Reset();
    // Cell i gets x = i and the given y.
    void InitXY(std::int32_t y);
    // Stops the tweens of every cell and of its selection background.
    void StopTweens();
    void ResetGridValue();

    static void RegisterType();
};

}  // namespace QuendraGame
