#pragma once
#include <string>

#include "platform/engine/Object.h"

namespace Quendra {

// Marks a text of a window template with its text code; windows put I18N::T(i18nCode) into the
// text on the same object.
class I18NText : public engine::Component {
public:
    ENGINE_COMPONENT(I18NText)
    ~I18NText() override;  // out of line: anchors the type's registration to any use of the class
    std::string i18nCode;

    // Lets templates place it and set "i18nCode"; also done once at start.
    static void RegisterType();
};

}  // namespace Quendra
