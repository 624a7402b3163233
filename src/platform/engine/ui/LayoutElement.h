#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Overrides of the sizes a layout group reads from its child; negative = not set.
class LayoutElement : public Component {
public:
    ENGINE_COMPONENT(LayoutElement)

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
