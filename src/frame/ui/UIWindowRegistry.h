#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

class UIWindowBase;

// What stands in for looking classes up by name: each window class with a mediator registers the
// mediator's full class name ("Quendra.UI.HomePageUIMediator") with a factory taking the window.
class UIWindowRegistry {
public:
    using MediatorFactory = std::function<std::shared_ptr<mvc::Mediator>(UIWindowBase* window)>;

    static void RegisterMediator(const std::string& mediatorFullClassName, MediatorFactory factory);
    // Window must be the class the mediator's constructor takes.
    template <class Window, class Mediator>
    static void RegisterMediator() {
        RegisterMediator(std::string(Window::kFullClassName) + "Mediator", [](UIWindowBase* w) -> std::shared_ptr<mvc::Mediator> {
            auto* typed = dynamic_cast<Window*>(w);
            if (!typed) return nullptr;
            return std::make_shared<Mediator>(typed);
        });
    }
    // Null when no mediator class of that name exists.
    static const MediatorFactory* FindMediator(const std::string& mediatorFullClassName);

private:
    static std::map<std::string, MediatorFactory>& Factories();
};

}  // namespace Quendra::UI
