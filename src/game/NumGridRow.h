#pragma once
#include <cstdint>
#include <vector>

#include "game/BoardRow.h"
#include "game/NumGrid.h"

namespace QuendraGame {

// One board row: the component of a pooled row object, holding its nine cells left to right.
class NumGridRow : public BoardRow<NumGrid> {
public:
    ENGINE_COMPONENT(NumGridRow)

    NumGridRow() { row.reserve(9); }

    // Stops the tweens of every cell and of its selection background.
    void StopTweens();
    void ResetGridValue();

    static void RegisterType();
};

}  // namespace QuendraGame
