#pragma once
#include <string>

#include "platform/engine/Object.h"

namespace Quendra::UI {

// Base of every window: the class name the window manager files it under, and its destruction.
class UIBase : public engine::Component {
public:
    const char* TypeName() const override { return "Quendra.UI.UIBase"; }

    // The window's full class name, such as "Quendra.UI.HomePageUI"; set by Init.
    const std::string& UIClassName() const { return mUIClassName; }
    void SetUIClassName(std::string name) { mUIClassName = std::move(name); }

    virtual void OnInit() {}
    // Destroys the window's object when it still exists (it is not returned to any pool).
    virtual void OnUIDestroy();

    // Stores a non-empty class name, then runs OnInit.
    void Init(const std::string& uiClassName);
    void Dispose() { OnUIDestroy(); }

    // Divide, respectively multiply, by the local scale of the root of the layer record cameraKey
    // (the first record for an empty key). A zero scale component leaves that component as it is.
    engine::Vector3 WorldPosToUIPos(engine::Vector3 worldPos, const std::string& cameraKey = "") const;
    engine::Vector3 UIPosToWorldPos(engine::Vector3 uiPos, const std::string& cameraKey = "") const;

private:
    std::string mUIClassName;
};

}  // namespace Quendra::UI
