/*
 * Registers the text marker with the engine's type registry, during static initialisation through
 * gRegistrar and again on request.
 */
#include "I18NText.h"

#include "platform/engine/TypeRegistry.h"

namespace Quendra {

namespace {
struct Registrar {
    Registrar() { I18NText::RegisterType(); }
} gRegistrar;
}  // namespace

I18NText::~I18NText() = default;

void I18NText::RegisterType() {
    engine::TypeRegistry::Instance().Register<I18NText>("I18NText").Field("i18nCode", &I18NText::i18nCode);
}

}  // namespace Quendra
