#pragma once
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "Notification.h"
#include "Notifier.h"

namespace mvc {

// Stands between one view component and the rest of the application: it names the notifications
// it wants and reacts to them.
class Mediator : public Notifier {
public:
    static constexpr const char* NAME = "Mediator";

    explicit Mediator(std::string name = NAME, std::any viewComponent = {})
        : mName(std::move(name)), mViewComponent(std::move(viewComponent)) {}
    ~Mediator() override = default;

    const std::string& GetMediatorName() const { return mName; }

    const std::any& GetViewComponent() const { return mViewComponent; }
    void SetViewComponent(std::any view) { mViewComponent = std::move(view); }
    // The view component when it was stored as a T*; null otherwise.
    template <class T>
    T* ViewAs() const {
        T* const* p = std::any_cast<T*>(&mViewComponent);
        return p ? *p : nullptr;
    }

    // Read once, when the mediator is registered.
    virtual std::vector<std::string> ListNotificationInterests() const { return {}; }
    virtual void HandleNotification(const Notification&) {}
    virtual void OnRegister() {}
    virtual void OnRemove() {}

private:
    std::string mName;
    std::any mViewComponent;
};

}  // namespace mvc
