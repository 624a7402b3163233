#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace Quendra::UI {

// The sums behind the game screen's layout, apart from any scene object so they can be checked for
// any screen. Heights are canvas units; "from the bottom" means above the canvas's lower edge.
struct CoreGameLayout {
    static constexpr float ZONE_TOP_INSET = 240;      // board zone's top edge below the canvas top
    static constexpr float ZONE_BOTTOM_INSET = 441;   // board zone's lower edge above the canvas bottom
    static constexpr float ROW_HEIGHT = 115;          // one board row
    static constexpr float BOTTOM_BAR_Y = 320;        // the bottom bar's centre, from the bottom
    static constexpr float TALL_ZONE_HEIGHT = 1440;   // the zone's height on tall screens
    static constexpr float BOTTOM_BAR_LIFT = 44;      // above the midpoint of the free band on tall screens
    static constexpr std::int32_t MAX_INIT_ROWS = 13;
    static constexpr float REFERENCE_HEIGHT = 1920;

    // What the screen applies to its board zone and bottom bar.
    struct Result {
        float canvasHeight = REFERENCE_HEIGHT;
        float zoneHeight = 0;      // the board zone's real height
        float zoneSizeDeltaY = 0;  // the zone's size offset along y (it stretches over the full height)
        float zoneBottom = 0;      // the zone's lower edge, from the bottom
        bool tall = false;         // the 13-row branch
        std::int32_t initGridRows = 0;
        float bottomBarY = BOTTOM_BAR_Y;  // the bottom bar's centre, from the bottom
    };

    // Rows that fill a zone of this height: ceil(height / 115), at least 1.
    static std::int32_t RowsForZone(float zoneHeight);

    // The whole layout for a canvas of this height. The banner reference's centre and height are given
    // from the bottom; they only matter on tall screens, where the bar sits 44 units above the middle
    // of the band between the banner's top and the zone's lower edge. A canvas height of 0 or less
    // (no UI root yet) is read as the 1920 reference.
    static Result Compute(float canvasHeight, float bannerRefCenterY, float bannerRefHeight);

    // Count badges: 49 x 49 below 100, 75 x 49 from 100 on.
    static engine::Vector2 ToolBadgeSize(std::int32_t count);
};

}  // namespace Quendra::UI
