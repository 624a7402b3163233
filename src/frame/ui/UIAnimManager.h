/*
 * Declares a scene component with a start and an end method for each direction of a window's
 * animation; all share the parameter list of UIAnimCallBack, so an end method can be bound as one.
 */
#pragma once
#include "UICallBack.h"
#include "platform/engine/Object.h"

namespace Quendra::UI {

// Starts and ends the windows' enter and exit animations.
class UIAnimManager : public engine::Component {
public:
    ENGINE_COMPONENT(UIAnimManager)

    void StartEnterAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs);
    void EndEnterAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs);
    void StartExitAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs);
    void EndExitAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs);
};

}  // namespace Quendra::UI
