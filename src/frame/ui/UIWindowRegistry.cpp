/*
 * Keeps a table from mediator class names to factories, filled by registration and read by lookup.
 */
#include "UIWindowRegistry.h"

namespace Quendra::UI {

// Built on first use, so registrations made during static initialisation find it ready whatever
// the order of the source files.
std::map<std::string, UIWindowRegistry::MediatorFactory>& UIWindowRegistry::Factories() {
    static std::map<std::string, MediatorFactory> factories;
    return factories;
}

void UIWindowRegistry::RegisterMediator(const std::string& mediatorFullClassName, MediatorFactory factory) {
    // Registering a name again replaces its factory.
    Factories()[mediatorFullClassName] = std::move(factory);
}

const UIWindowRegistry::MediatorFactory* UIWindowRegistry::FindMediator(const std::string& mediatorFullClassName) {
    auto& f = Factories();
    auto it = f.find(mediatorFullClassName);
    return it == f.end() ? nullptr : &it->second;
}

}  // namespace Quendra::UI
