#pragma once
#include <vector>

#include "UIType.h"
#include "platform/engine/Object.h"

namespace Quendra::UI {

class UIWindowBase;

// The order of the windows of each stacked layer (GameUI and Upper are not stacked).
class UIStackManager : public engine::Component {
public:
    ENGINE_COMPONENT(UIStackManager)

    // Weak: a destroyed window's entry stays, answering null.
    using Stack = std::vector<engine::Weak<UIWindowBase>>;
    Stack normalStack;
    Stack fixedStack;
    Stack popupStack;
    Stack topBarStack;

    void PushBackUI(UIWindowBase* ui);
    // Removes the window's first occurrence.
    void RemoveUI(UIWindowBase* ui);
    UIWindowBase* GetLastUI(UIType uiType);
    void CloseLastUIWindow(UIType uiType);

    // The list of a layer; null for GameUI and Upper.
    Stack* StackOf(UIType uiType);
};

}  // namespace Quendra::UI
