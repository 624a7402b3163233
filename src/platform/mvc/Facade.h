#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Command.h"
#include "Mediator.h"
#include "Notification.h"
#include "Notifier.h"
#include "Proxy.h"

namespace mvc {

// The one entry point of the messaging framework: it keeps the proxies, mediators and commands
// and delivers notifications.
//
// Delivery is synchronous: a send returns after every receiver has run, and a receiver may send
// again (delivered before the outer send returns). Receivers of a name run in registration order
// from a snapshot taken when the send starts: one registered during the send waits for the next
// one, one removed during the send still gets this one and stays alive until it has handled it.
// A name with no receivers is dropped silently. Every handler, command and register/remove hook
// runs guarded: an exception is logged and delivery goes on.
//
// Main thread only.
class Facade : public INotifier {
public:
    using Factory = std::function<std::unique_ptr<Facade>()>;

    // The application's facade, made on first use with the factory and initialised before this
    // returns; later calls return the same facade and ignore the factory.
    static Facade& GetInstance(const Factory& factory);
    // The application's facade, or null before it exists.
    static Facade* Instance();
    static bool HasInstance();
    // Drops the application's facade (tests, shutdown). Never from inside a delivery.
    static void RemoveInstance();

    // A stand-alone, initialised facade of type T (tests, tools); not the application's instance.
    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args) {
        static_assert(std::is_base_of_v<Facade, T>);
        auto f = std::make_unique<T>(std::forward<Args>(args)...);
        f->Initialize();
        return f;
    }

    Facade();
    ~Facade() override;
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Runs InitializeFacade once; GetInstance and Create call it.
    void Initialize();

    // Commands: a new instance from the factory for every notification of the name.
    // Registering a name again replaces its factory.
    void RegisterCommand(const std::string& name, CommandFactory factory);
    template <class T>
    void RegisterCommand(const std::string& name) {
        RegisterCommand(name, [] { return std::make_unique<T>(); });
    }
    void RemoveCommand(const std::string& name);
    bool HasCommand(const std::string& name) const;

    // Proxies, by name. Registering a name again replaces the old proxy (its OnRemove runs).
    void RegisterProxy(std::shared_ptr<Proxy> proxy);
    std::shared_ptr<Proxy> RetrieveProxy(const std::string& name) const;
    // The proxy of that name when it is a T, else null.
    template <class T>
    std::shared_ptr<T> RetrieveProxyAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(RetrieveProxy(name));
    }
    std::shared_ptr<Proxy> RemoveProxy(const std::string& name);
    bool HasProxy(const std::string& name) const;

    // Mediators, by name. A name already registered is refused with a warning.
    bool RegisterMediator(std::shared_ptr<Mediator> mediator);
    std::shared_ptr<Mediator> RetrieveMediator(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> RetrieveMediatorAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(RetrieveMediator(name));
    }
    std::shared_ptr<Mediator> RemoveMediator(const std::string& name);
    bool HasMediator(const std::string& name) const;

    void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) override;
    void NotifyObservers(const Notification& note);

protected:
    // Run once by Initialize: model, controller, view, in this order. A derived facade registers
    // its commands in InitializeController, after calling the base.
    virtual void InitializeFacade();
    virtual void InitializeModel() {}
    virtual void InitializeController() {}
    virtual void InitializeView() {}

private:
    // One receiver of a name: a mediator or the name's command.
    struct Observer {
        std::shared_ptr<Mediator> mediator;  // kept alive by every snapshot holding it
        CommandFactory command;              // set for a command
    };

    void AddObserver(const std::string& name, std::shared_ptr<Observer> obs);
    void RemoveObserver(const std::string& name, const Observer* obs);
    void RunCommand(const Observer& obs, const Notification& note);

    std::map<std::string, std::vector<std::shared_ptr<Observer>>> mObservers;
    std::map<std::string, std::shared_ptr<Observer>> mCommands;
    std::map<std::string, std::shared_ptr<Proxy>> mProxies;
    struct MediatorEntry {
        std::shared_ptr<Mediator> mediator;
        std::vector<std::string> interests;
        std::shared_ptr<Observer> observer;
    };
    std::map<std::string, MediatorEntry> mMediators;
    bool mInitialized = false;
};

}  // namespace mvc
