#pragma once
#include <string>

#include "UIWindowBase.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra::UI {

// A field that lives in a base class of the registered type.
template <class W, class M, class B>
void BaseField(engine::TypeBuilder<W>& b, const std::string& name, M B::*member) {
    b.Setter(name, [member, name](W& w, const nlohmann::json& v, engine::FieldContext& ctx) {
        engine::FieldTraits<M>::Set(w.*member, v, ctx, name);
    });
}

// Registers a window class under its full name with the template fields every window has:
// cameraKey, uiType (a number or a layer name such as "PopUp"), bgMask, uiRoot, posZ, topRectTrans,
// midRectTrans. The caller adds the class's own fields to the returned builder.
template <class W>
engine::TypeBuilder<W> RegisterWindowType() {
    auto b = engine::TypeRegistry::Instance().Register<W>(W::kFullClassName);
    BaseField(b, "cameraKey", &UIWindowBase::cameraKey);
    b.Setter("uiType", [](W& w, const nlohmann::json& v, engine::FieldContext& ctx) {
        static const char* names[] = {"GameUI", "Fixed", "Normal", "TopBar", "Upper", "PopUp"};
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 5) {
            w.uiType = static_cast<UIType>(v.get<int>());
            return;
        }
        if (v.is_string())
            for (int i = 0; i < 6; ++i)
                if (v.get<std::string>() == names[i]) {
                    w.uiType = static_cast<UIType>(i);
                    return;
                }
        ctx.Error("field 'uiType': unknown layer " + v.dump());
    });
    BaseField(b, "bgMask", &UIWindowBase::bgMask);
    BaseField(b, "uiRoot", &UIWindowBase::uiRoot);
    BaseField(b, "posZ", &UIWindowBase::posZ);
    BaseField(b, "topRectTrans", &UIWindowBase::topRectTrans);
    BaseField(b, "midRectTrans", &UIWindowBase::midRectTrans);
    return b;
}

}  // namespace Quendra::UI
