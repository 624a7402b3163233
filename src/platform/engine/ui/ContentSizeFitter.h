#pragma once
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// Sizes its own rect to what its layout group (or graphic) prefers, along the axes it fits.
class ContentSizeFitter : public LayoutController {
public:
    ENGINE_COMPONENT(ContentSizeFitter)

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutAxis(int axis) override;
    std::size_t InputSignature() const override;
};

}  // namespace engine
