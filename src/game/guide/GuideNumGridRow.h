#pragma once
#include <cstdint>
#include <vector>

#include "game/BoardRow.h"
#include "game/guide/GuideNumGrid.h"

namespace QuendraGame {

// One row of the tutorial board: the component of a pooled row object, holding its five cells left to right.
class GuideNumGridRow : public BoardRow<GuideNumGrid> {
public:
    ENGINE_COMPONENT(GuideNumGridRow)

    // Stops the tweens of every cell.
    void StopTweens();

    static void RegisterType();
};

}  // namespace QuendraGame
