/*
 * Routes each notification by name to the mediators and commands registered for it. Both kinds of
 * receiver become an Observer in one table, mObservers, which is what delivery reads; the command
 * and mediator tables keep the same Observer so that it can be found again on removal. A
 * notifier's send goes through its facade to NotifyObservers, which copies the receiver list and
 * then either calls the mediator or has RunCommand build a command. Registering links an object to
 * the facade through mFacade, and removal or the facade's destruction cuts that link again.
 */
#include "Facade.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace mvc {

namespace {
std::unique_ptr<Facade> gInstance;
}

Facade& Facade::GetInstance(const Factory& factory) {
    if (!gInstance) {
        std::unique_ptr<Facade> made = factory ? factory() : nullptr;
        if (!made) {
            engine::LogError("mvc: the facade factory made no facade; using a plain one");
            made = std::make_unique<Facade>();
        }
        // Stored before initialising, so code run by the initialisation already finds the instance.
        gInstance = std::move(made);
        gInstance->Initialize();
    }
    return *gInstance;
}

Facade* Facade::Instance() { return gInstance.get(); }
bool Facade::HasInstance() { return gInstance != nullptr; }
void Facade::RemoveInstance() { gInstance.reset(); }

Facade::Facade() = default;

// Proxies and mediators are shared, so a caller's pointer can outlive the facade; the links are
// cut here without running the OnRemove hooks. The comparison leaves alone an object that another
// facade has registered since.
Facade::~Facade() {
    // Whatever outlives the facade must not send through it any more.
    for (auto& [name, p] : mProxies)
        if (p->mFacade == this) p->mFacade = nullptr;
    for (auto& [name, e] : mMediators)
        if (e.mediator->mFacade == this) e.mediator->mFacade = nullptr;
}

void Facade::Initialize() {
    if (mInitialized) return;
    // Set before the hooks run, so a nested call to Initialize returns at once instead of starting
    // them again.
    mInitialized = true;
    InitializeFacade();
}

void Facade::InitializeFacade() {
    InitializeModel();
    InitializeController();
    InitializeView();
}

void Facade::AddObserver(const std::string& name, std::shared_ptr<Observer> obs) {
    mObservers[name].push_back(std::move(obs));
}

// Matches by address, since several mediators can listen to one name. Dropping an emptied list
// keeps the table to names that have a receiver.
void Facade::RemoveObserver(const std::string& name, const Observer* obs) {
    auto it = mObservers.find(name);
    if (it == mObservers.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == obs; }), list.end());
    if (list.empty()) mObservers.erase(it);
}

// ---- commands

void Facade::RegisterCommand(const std::string& name, CommandFactory factory) {
    if (!factory) {
        engine::LogError("mvc: command '", name, "' registered without a factory; ignored");
        return;
    }
    if (auto it = mCommands.find(name); it != mCommands.end()) {
        // The Observer is changed in place, so the command keeps its position among the receivers
        // of the name.
        it->second->command = std::move(factory);
        return;
    }
    auto obs = std::make_shared<Observer>();
    obs->command = std::move(factory);
    mCommands[name] = obs;
    AddObserver(name, std::move(obs));
}

void Facade::RemoveCommand(const std::string& name) {
    auto it = mCommands.find(name);
    if (it == mCommands.end()) return;
    RemoveObserver(name, it->second.get());
    mCommands.erase(it);
}

bool Facade::HasCommand(const std::string& name) const { return mCommands.count(name) != 0; }

// The command's own sends go through this facade because the link is set before Execute. The
// unique_ptr destroys the command on return, and also when Execute throws.
void Facade::RunCommand(const Observer& obs, const Notification& note) {
    std::unique_ptr<SimpleCommand> cmd = obs.command();
    if (!cmd) {
        engine::LogError("mvc: the factory of command '", note.GetName(), "' made no command");
        return;
    }
    cmd->mFacade = this;
    cmd->Execute(note);
}

// ---- proxies

void Facade::RegisterProxy(std::shared_ptr<Proxy> proxy) {
    if (!proxy) {
        engine::LogError("mvc: RegisterProxy with no proxy; ignored");
        return;
    }
    const std::string name = proxy->GetProxyName();
    // The old proxy is out, with its OnRemove run, before the new one goes in. Registering the
    // same object twice therefore runs OnRemove and then OnRegister.
    if (auto old = RemoveProxy(name)) engine::LogWarning("mvc: proxy '", name, "' registered again; replacing it");
    proxy->mFacade = this;
    mProxies[name] = proxy;
    engine::Guard("Proxy::OnRegister", [&] { proxy->OnRegister(); });
}

std::shared_ptr<Proxy> Facade::RetrieveProxy(const std::string& name) const {
    auto it = mProxies.find(name);
    return it == mProxies.end() ? nullptr : it->second;
}

std::shared_ptr<Proxy> Facade::RemoveProxy(const std::string& name) {
    auto it = mProxies.find(name);
    if (it == mProxies.end()) return nullptr;
    // Taken out of the map before the hook runs, so OnRemove finds the name free, while the local
    // pointer keeps the proxy alive. The link is cut only after the hook, which can therefore
    // still send through it.
    std::shared_ptr<Proxy> proxy = std::move(it->second);
    mProxies.erase(it);
    engine::Guard("Proxy::OnRemove", [&] { proxy->OnRemove(); });
    // From now on it sends through the application's instance, never through a facade that may be gone.
    if (proxy->mFacade == this) proxy->mFacade = nullptr;
    return proxy;
}

bool Facade::HasProxy(const std::string& name) const { return mProxies.count(name) != 0; }

// ---- mediators

bool Facade::RegisterMediator(std::shared_ptr<Mediator> mediator) {
    if (!mediator) {
        engine::LogError("mvc: RegisterMediator with no mediator; ignored");
        return false;
    }
    const std::string name = mediator->GetMediatorName();
    if (mMediators.count(name)) {
        engine::LogWarning("mvc: mediator '", name, "' is already registered; the new one is ignored");
        return false;
    }
    MediatorEntry entry;
    entry.mediator = mediator;
    // If the mediator throws here, interests stays empty: it is still registered, but receives
    // nothing.
    engine::Guard("Mediator::ListNotificationInterests", [&] { entry.interests = mediator->ListNotificationInterests(); });
    // A name listed twice still delivers once.
    std::sort(entry.interests.begin(), entry.interests.end());
    // unique drops only neighbouring repeats, hence the sort: {b, a, b} becomes {a, b, b}, then
    // {a, b}.
    entry.interests.erase(std::unique(entry.interests.begin(), entry.interests.end()), entry.interests.end());
    entry.observer = std::make_shared<Observer>();
    entry.observer->mediator = mediator;
    for (const auto& interest : entry.interests) AddObserver(interest, entry.observer);
    mediator->mFacade = this;
    mMediators.emplace(name, std::move(entry));
    engine::Guard("Mediator::OnRegister", [&] { mediator->OnRegister(); });
    return true;
}

std::shared_ptr<Mediator> Facade::RetrieveMediator(const std::string& name) const {
    auto it = mMediators.find(name);
    return it == mMediators.end() ? nullptr : it->second.mediator;
}

std::shared_ptr<Mediator> Facade::RemoveMediator(const std::string& name) {
    auto it = mMediators.find(name);
    if (it == mMediators.end()) return nullptr;
    MediatorEntry entry = std::move(it->second);
    mMediators.erase(it);
    // The observer leaves its lists before OnRemove, so a notification sent from that hook no
    // longer reaches this mediator.
    for (const auto& interest : entry.interests) RemoveObserver(interest, entry.observer.get());
    engine::Guard("Mediator::OnRemove", [&] { entry.mediator->OnRemove(); });
    if (entry.mediator->mFacade == this) entry.mediator->mFacade = nullptr;
    return entry.mediator;
}

bool Facade::HasMediator(const std::string& name) const { return mMediators.count(name) != 0; }

// ---- delivery

void Facade::SendNotification(const std::string& name, std::any body, const std::string& type) {
    NotifyObservers(Notification(name, std::move(body), type));
}

void Facade::NotifyObservers(const Notification& note) {
    auto it = mObservers.find(note.GetName());
    if (it == mObservers.end()) return;
    // A receiver may register or remove others, which can reallocate or erase the stored list; the
    // loop walks this copy instead.
    const std::vector<std::shared_ptr<Observer>> snapshot = it->second;
    for (const auto& obs : snapshot) {
        if (obs->mediator) {
            engine::Guard("Mediator::HandleNotification", [&] { obs->mediator->HandleNotification(note); });
        } else {
            engine::Guard("command", [&] { RunCommand(*obs, note); });
        }
    }
}

// ---- notifier

Facade* Notifier::GetFacade() const { return mFacade ? mFacade : Facade::Instance(); }

void Notifier::SendNotification(const std::string& name, std::any body, const std::string& type) {
    Facade* f = GetFacade();
    if (!f) {
        engine::LogError("mvc: notification '", name, "' sent before any facade exists; dropped");
        return;
    }
    f->SendNotification(name, std::move(body), type);
}

}  // namespace mvc
