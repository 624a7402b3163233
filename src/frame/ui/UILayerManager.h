#pragma once
#include <string>
#include <vector>

#include "UIType.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Camera.h"

namespace Quendra::UI {

class UIWindowBase;

// One UI tree: its root, camera and the parents of the six layers.
struct UICameraData {
    std::string key;
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    engine::RectTransform* gameUILayerParent = nullptr;
    engine::RectTransform* fixedLayerParent = nullptr;
    engine::RectTransform* normalLayerParent = nullptr;
    engine::RectTransform* topbarLayerParent = nullptr;
    engine::RectTransform* upperLayerParent = nullptr;
    engine::RectTransform* popUpLayerParent = nullptr;

    engine::RectTransform* ParentFor(UIType type) const;
};

// The layer records of the UI root, and the placement of a window in its layer.
class UILayerManager : public engine::Component {
public:
    ENGINE_COMPONENT(UILayerManager)

    std::vector<UICameraData> uiCameraList;

    // Checks every record once and reports each missing part.
    void Awake() override;
    // The record of key (the first for ""); throws std::runtime_error when there is none.
    const UICameraData& GetUICameraDataByKey(const std::string& key) const;
    // Moves the window under the parent of its layer (record of cameraKey, else the window's own key).
    void SetLayer(UIWindowBase* ui, const std::string& cameraKey = "");

    static void RegisterType();
};

}  // namespace Quendra::UI
