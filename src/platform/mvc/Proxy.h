#pragma once
#include <any>
#include <string>
#include <utility>

#include "Notifier.h"

namespace mvc {

// Holds some of the application's data under a name.
class Proxy : public Notifier {
public:
    static constexpr const char* NAME = "Proxy";

    explicit Proxy(std::string name = NAME, std::any data = {}) : mName(std::move(name)), mData(std::move(data)) {}
    ~Proxy() override = default;

    const std::string& GetProxyName() const { return mName; }

    const std::any& GetData() const { return mData; }
    void SetData(std::any data) { mData = std::move(data); }
    // The data as a T, or null when it is absent or of another kind.
    template <class T>
    T* DataAs() {
        return std::any_cast<T>(&mData);
    }

    virtual void OnRegister() {}
    virtual void OnRemove() {}

private:
    std::string mName;
    std::any mData;
};

}  // namespace mvc
