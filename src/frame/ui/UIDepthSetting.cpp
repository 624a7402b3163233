/*
 * Applies the configured drawing order when the component starts, either to a canvas on its own
 * object or to the renderers beneath it, and registers its fields by name.
 */
#include "UIDepthSetting.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ParticleSystem.h"

namespace Quendra::UI {

void UIDepthSetting::Start() {
    if (isUI) {
        auto* canvas = gameObject()->GetOrAddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = order;
        canvas->sortingLayerName = sortingLayerName;
        // A raycaster already on the object keeps its own settings.
        if (!gameObject()->GetComponent<engine::GraphicRaycaster>())
            gameObject()->AddComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = true;
        return;
    }
    // Only the order is applied here; sortingLayerName is used in the canvas case alone.
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = order;
}

void UIDepthSetting::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<UIDepthSetting>("UIDepthSetting")
        .Field("order", &UIDepthSetting::order)
        .Field("isUI", &UIDepthSetting::isUI)
        .Field("sortingLayerName", &UIDepthSetting::sortingLayerName);
}

}  // namespace Quendra::UI
