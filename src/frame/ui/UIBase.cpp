/*
 * Files a window under its class name, destroys its object, and converts positions between world
 * and UI units by the layer root's scale alone, without its position or rotation.
 */
#include "UIBase.h"

#include "UIManager.h"

namespace Quendra::UI {

void UIBase::OnUIDestroy() {
    if (gameObject() && !gameObject()->IsDestroying()) engine::Destroy(gameObject());
}

void UIBase::Init(const std::string& uiClassName) {
    if (!uiClassName.empty()) mUIClassName = uiClassName;
    OnInit();
}

namespace {
engine::Vector3 RootScale(const std::string& cameraKey) {
    UIManager* mgr = UIManager::Find();
    if (!mgr || !mgr->LayerManager()) return {1, 1, 1};
    // An unknown key, or an empty layer list, throws here and passes through both conversions.
    const UICameraData& data = mgr->LayerManager()->GetUICameraDataByKey(cameraKey);
    return data.root ? data.root->transform()->localScale() : engine::Vector3{1, 1, 1};
}
float Div(float a, float b) { return b == 0 ? a : a / b; }
}  // namespace

engine::Vector3 UIBase::WorldPosToUIPos(engine::Vector3 worldPos, const std::string& cameraKey) const {
    // With a root scale of 0.01, a world x of 5 becomes a UI x of 500.
    engine::Vector3 s = RootScale(cameraKey);
    return {Div(worldPos.x, s.x), Div(worldPos.y, s.y), Div(worldPos.z, s.z)};
}

engine::Vector3 UIBase::UIPosToWorldPos(engine::Vector3 uiPos, const std::string& cameraKey) const {
    engine::Vector3 s = RootScale(cameraKey);
    return {uiPos.x * s.x, uiPos.y * s.y, uiPos.z * s.z};
}

}  // namespace Quendra::UI
