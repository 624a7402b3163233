#include "CoreGameLayout.h"

#include <cmath>

namespace Quendra::UI {

std::int32_t CoreGameLayout::RowsForZone(float zoneHeight) {
    if (!(zoneHeight > 0)) return 1;
    // Exact multiples (1380 = 12 rows) must not round up through float noise.
    double rows = std::ceil(static_cast<double>(zoneHeight) / ROW_HEIGHT - 1e-6);
    return rows < 1 ? 1 : static_cast<std::int32_t>(rows);
}

CoreGameLayout::Result CoreGameLayout::Compute(float canvasHeight, float bannerRefCenterY, float bannerRefHeight) {
    Result r;
    r.canvasHeight = canvasHeight > 0 ? canvasHeight : REFERENCE_HEIGHT;
    r.zoneHeight = r.canvasHeight - ZONE_TOP_INSET - ZONE_BOTTOM_INSET;
    r.zoneSizeDeltaY = -(ZONE_TOP_INSET + ZONE_BOTTOM_INSET);
    r.zoneBottom = ZONE_BOTTOM_INSET;
    r.initGridRows = RowsForZone(r.zoneHeight);
    if (r.initGridRows < MAX_INIT_ROWS) return r;

    // Tall screen: the zone keeps its top edge and shrinks to 1440 units; the bar moves into the free band.
    r.tall = true;
    r.zoneHeight = TALL_ZONE_HEIGHT;
    r.zoneSizeDeltaY = -(r.canvasHeight - TALL_ZONE_HEIGHT);
    r.zoneBottom = r.canvasHeight - ZONE_TOP_INSET - TALL_ZONE_HEIGHT;
    float bannerTop = bannerRefCenterY + bannerRefHeight / 2;
    r.bottomBarY = (bannerTop + r.zoneBottom) / 2 + BOTTOM_BAR_LIFT;
    r.initGridRows = MAX_INIT_ROWS;
    return r;
}

engine::Vector2 CoreGameLayout::ToolBadgeSize(std::int32_t count) {
    return count >= 100 ? engine::Vector2{75, 49} : engine::Vector2{49, 49};
}

}  // namespace Quendra::UI
