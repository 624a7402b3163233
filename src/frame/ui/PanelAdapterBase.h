#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"

namespace Quendra::UI {

enum class PanelType { TITLE = 0, MAIN = 1, BOTTOM = 2 };

// Moves a title band down and a bottom band up on notched screens, once before the first frame.
class PanelAdapterBase : public engine::Component {
public:
    ENGINE_COMPONENT(PanelAdapterBase)
    PanelType panelType = PanelType::MAIN;
    int titleMoveDownHeight = 0;
    int bottomMoveUpHeight = 0;

    void Start() override;
    virtual void RunScreenAdaptation();

    static void RegisterType();
};

// Fixed insets for the two exact screen sizes of one phone family, portrait and landscape.
class AutoSetAnchorPosForIphonex : public engine::Component {
public:
    ENGINE_COMPONENT(AutoSetAnchorPosForIphonex)
    engine::Canvas* mCanvas = nullptr;  // the canvas whose scaler gives the reference height

    void Awake() override;
    static void RegisterType();
};

}  // namespace Quendra::UI
