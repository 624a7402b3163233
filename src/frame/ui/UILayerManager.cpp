/*
 * Keeps one record for each UI camera, holding the root, the camera and a parent transform for
 * each window type, and places windows under the right parent. The records are filled from data by
 * the setter in RegisterType, and Awake reports their gaps. SetLayer picks a record by key, picks
 * the parent by the window's type, then resets the window's transform to fit it.
 */
#include "UILayerManager.h"

#include <stdexcept>

#include "UIWindowBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra::UI {

engine::RectTransform* UICameraData::ParentFor(UIType type) const {
    switch (type) {
        case UIType::GameUI: return gameUILayerParent;
        case UIType::Fixed: return fixedLayerParent;
        case UIType::Normal: return normalLayerParent;
        case UIType::TopBar: return topbarLayerParent;
        case UIType::Upper: return upperLayerParent;
        case UIType::PopUp: return popUpLayerParent;
    }
    // Reached only by a value outside the listed types; SetLayer treats null as "leave the parent
    // as it is".
    return nullptr;
}

void UILayerManager::Awake() {
    for (std::size_t i = 0; i < uiCameraList.size(); ++i) {
        const UICameraData& d = uiCameraList[i];
        // Missing parts are only logged, with the record's key and index; start-up goes on.
        auto report = [&](const char* text, const void* part) {
            if (!part) engine::LogError(text, d.key, " index : ", i);
        };
        report("UILayerManager :Root is null!  key : ", d.root);
        report("UILayerManager :Camera is null!  key : ", d.camera);
        report("UILayerManager :GameUILayerParent is null! key : ", d.gameUILayerParent);
        report("UILayerManager :FixedLayerParent is null! key : ", d.fixedLayerParent);
        report("UILayerManager :NormalLayerParent is null! key : ", d.normalLayerParent);
        report("UILayerManager :TopbarLayerParent is null! key : ", d.topbarLayerParent);
        report("UILayerManager :m_UpperParent is null! key : ", d.upperLayerParent);
        report("UILayerManager :popUpLayerParent is null! key : ", d.popUpLayerParent);
    }
}

// An empty key means the first record, and among equal keys the first wins. The reference points
// into uiCameraList, so it must not be held across a change to that list.
const UICameraData& UILayerManager::GetUICameraDataByKey(const std::string& key) const {
    if (uiCameraList.empty()) throw std::runtime_error("UICameraList is null ! " + key);
    if (key.empty()) return uiCameraList.front();
    for (const auto& d : uiCameraList)
        if (d.key == key) return d;
    throw std::runtime_error("Dont Find UILayerData by " + key);
}

void UILayerManager::SetLayer(UIWindowBase* ui, const std::string& cameraKey) {
    if (engine::IsNull(ui) || !ui->gameObject()) return;
    // A key passed in wins over the window's own, and if both are empty the first record serves.
    // An unknown key throws here, before the window has been changed.
    const UICameraData& data = GetUICameraDataByKey(cameraKey.empty() ? ui->cameraKey : cameraKey);
    engine::RectTransform* parent = data.ParentFor(ui->uiType);
    engine::RectTransform* rt = ui->transform();
    // Read before the window gets its new parent, since that can change the local position.
    engine::Vector3 before = rt->localPosition();
    if (parent) ui->gameObject()->SetParent(parent->gameObject());
    rt->SetLocalScale({1, 1, 1});
    rt->SetSizeDelta({0, 0});
    if (ui->uiType == UIType::GameUI) {
        // A game-layer window keeps its place; only its depth is reset.
        rt->SetLocalPosition({before.x, before.y, 0});
        return;
    }
    // Anchors at opposite corners with a zero size delta make the window exactly as large as its
    // parent.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetLocalPosition({0, 0, ui->posZ});
    rt->SetAnchoredPosition3D({0, 0, ui->posZ});
    // Puts the window last among its siblings, so it draws over the others in the same layer.
    ui->gameObject()->SetAsLastSibling();
}

void UILayerManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<UILayerManager>("UILayerManager")
        .Setter("uiCameraList", [](UILayerManager& m, const nlohmann::json& v, engine::FieldContext& ctx) {
            if (!v.is_array()) {
                ctx.Error("field 'uiCameraList': expected an array of records");
                return;
            }
            // Sized in full before the loop, so records keep their index in the data and do not
            // move while their slots are filled. One that is not an object stays as an empty
            // record, which Awake then reports.
            m.uiCameraList.assign(v.size(), UICameraData{});
            for (std::size_t i = 0; i < v.size(); ++i) {
                const auto& r = v[i];
                if (!r.is_object()) {
                    ctx.Error("field 'uiCameraList': record " + std::to_string(i) + " is not an object");
                    continue;
                }
                UICameraData& d = m.uiCameraList[i];
                d.key = r.value("key", std::string());
                // Takes the field handling from the slot's own type, so one helper serves the
                // root, the camera and the layer parents. An absent name leaves the slot at its
                // default.
                auto ref = [&](const char* name, auto& slot) {
                    if (r.contains(name))
                        engine::FieldTraits<std::remove_reference_t<decltype(slot)>>::Set(slot, r[name], ctx, name);
                };
                ref("root", d.root);
                ref("camera", d.camera);
                ref("gameUILayerParent", d.gameUILayerParent);
                ref("fixedLayerParent", d.fixedLayerParent);
                ref("normalLayerParent", d.normalLayerParent);
                ref("topbarLayerParent", d.topbarLayerParent);
                ref("upperLayerParent", d.upperLayerParent);
                ref("popUpLayerParent", d.popUpLayerParent);
            }
        });
}

}  // namespace Quendra::UI
