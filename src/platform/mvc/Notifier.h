#pragma once
#include <any>
#include <string>

namespace mvc {

class Facade;

// Anything that can send notifications: facade, mediators, proxies and commands all reach one facade.
class INotifier {
public:
    virtual ~INotifier() = default;
    virtual void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) = 0;
};

// Base of mediators, proxies and commands. The facade that registers (or runs) it becomes its
// facade; before that, sends go to the application's facade instance, if there is one.
class Notifier : public INotifier {
public:
    void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) override;

    // The facade this notifier sends through; null when it has none and no instance exists.
    Facade* GetFacade() const;

private:
    friend class Facade;
    Facade* mFacade = nullptr;
};

}  // namespace mvc
