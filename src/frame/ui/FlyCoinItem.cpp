/*
 * Draws a flying coin on the "Tile" sorting layer at order 800, with its particles just behind it
 * at 799.
 */
#include "FlyCoinItem.h"

#include "platform/engine/TypeRegistry.h"

namespace Quendra::UI {

void FlyCoinItem::SetDefaultSorting() {
    if (canvas) {
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "Tile";
        canvas->sortingOrder = 800;
    }
    if (par1) {
        // The order is set on the renderer beside the particle system; without one the particles
        // are skipped.
        if (auto* r = par1->gameObject()->GetComponent<engine::Renderer>()) {
            r->sortingLayerName = "Tile";
            r->sortingOrder = 799;
        }
    }
}

void FlyCoinItem::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<FlyCoinItem>("FlyCoinItem")
        .Field("canvas", &FlyCoinItem::canvas)
        .Field("par1", &FlyCoinItem::par1);
}

}  // namespace Quendra::UI
