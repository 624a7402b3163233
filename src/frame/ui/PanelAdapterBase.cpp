/*
 * Shifts or insets panels to suit the screen. One component works out its distances in Start and
 * moves its band by panel type on notched screens; the other compares the exact pixel size in
 * Awake and sets the rect's offsets from the canvas's reference height.
 */
#include "PanelAdapterBase.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "services/BasePlatform.h"

namespace Quendra::UI {

void PanelAdapterBase::Start() {
    // Start sets both distances itself, replacing values given through the registered fields.
    titleMoveDownHeight = 70;
    const engine::Screen& screen = engine::Engine::Current().screen();
    engine::Camera* cam = engine::Camera::main();
    float ortho = cam ? cam->orthographicSize : 9.6f;
    float navi = BasePlatform::Instance()->GetBottomNaviHeight();
    // Scales the bar's share of the screen height to the camera's view height, twice the
    // orthographic size, and truncates: 240 of 1920 pixels at size 9.6 gives 0.125 * 19.2 = 2.4,
    // so 2. A zero screen height would divide by zero, hence the guard.
    bottomMoveUpHeight = screen.height > 0 ? static_cast<int>(navi / static_cast<float>(screen.height) * ortho * 2.0f) : 0;
    RunScreenAdaptation();
}

// The move is relative to the current position, so a second call would shift the band again. MAIN
// panels stay put.
void PanelAdapterBase::RunScreenAdaptation() {
    if (!BasePlatform::Instance()->IsNotchScreen()) return;
    engine::Vector3 p = transform()->localPosition();
    if (panelType == PanelType::TITLE)
        transform()->SetLocalPosition({p.x, p.y - static_cast<float>(titleMoveDownHeight), p.z});
    else if (panelType == PanelType::BOTTOM)
        transform()->SetLocalPosition({p.x, p.y + static_cast<float>(bottomMoveUpHeight), p.z});
}

void PanelAdapterBase::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<PanelAdapterBase>("PanelAdapterBase")
        .Field("panelType", &PanelAdapterBase::panelType)
        .Field("titleMoveDownHeight", &PanelAdapterBase::titleMoveDownHeight)
        .Field("bottomMoveUpHeight", &PanelAdapterBase::bottomMoveUpHeight);
}

void AutoSetAnchorPosForIphonex::Awake() {
    engine::GameObject* canvasGo = mCanvas ? mCanvas->gameObject() : nullptr;
    auto* scaler = canvasGo ? canvasGo->GetComponent<engine::CanvasScaler>() : nullptr;
    if (!scaler) return;
    float h = scaler->referenceResolution.y;
    const engine::Screen& screen = engine::Engine::Current().screen();
    engine::RectTransform* rt = transform();
    if (screen.width == 1125 && screen.height == 2436) {
        // A reference height of 2436 gives an inset of about 132 at top and bottom; the negative
        // offsetMax pulls the upper edge inward.
        float d = h * 0.054187193f;
        rt->SetOffsetMin({0, d});
        rt->SetOffsetMax({0, -d});
    } else if (screen.width == 2436 && screen.height == 1125) {
        // A reference height of 1125 gives 132 at each side and 63 at the bottom, with none at the
        // top.
        float a = h / 1125.0f * 132.0f;
        rt->SetOffsetMin({a, h * 0.056f});
        rt->SetOffsetMax({-a, 0});
    }
}

void AutoSetAnchorPosForIphonex::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<AutoSetAnchorPosForIphonex>("AutoSetAnchorPosForIphonex")
        .Field("mCanvas", &AutoSetAnchorPosForIphonex::mCanvas);
}

}  // namespace Quendra::UI
