#pragma once
#include <functional>
#include <memory>

#include "Notification.h"
#include "Notifier.h"

namespace mvc {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(const Notification& note) = 0;
};

// A command made anew for each notification it is registered for; it lives only while it executes.
class SimpleCommand : public Notifier, public ICommand {
public:
    void Execute(const Notification&) override {}
};

using CommandFactory = std::function<std::unique_ptr<SimpleCommand>()>;

}  // namespace mvc
