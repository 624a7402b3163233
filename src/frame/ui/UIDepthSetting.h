#pragma once
#include <string>

#include "platform/engine/Object.h"

namespace Quendra::UI {

// Drawing order set once before the first frame: the object's own sorting canvas, or the order of
// every renderer under it.
class UIDepthSetting : public engine::Component {
public:
    ENGINE_COMPONENT(UIDepthSetting)
    int order = 0;
    bool isUI = true;
    std::string sortingLayerName = "Default";

    void Start() override;
    static void RegisterType();
};

}  // namespace Quendra::UI
