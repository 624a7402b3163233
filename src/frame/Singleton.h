#pragma once
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "SingletonRegistry.h"
#include "TypeName.h"

namespace Quendra {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    // Runs once on the fresh instance, right after it is made.
    virtual void OnSingletonCreate() = 0;
};

// Base of the plain managers. A manager declares a private (or protected) parameterless
// constructor and befriends its base:
//
//     class GameManager : public Singleton<GameManager> {
//         friend class Singleton<GameManager>;
//         GameManager() = default;
//     };
//
// The instance is made on first use under a per-class lock; Init is a later, explicit call.
template <class T>
class Singleton : public ISingleton {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInstance) mInstance = CreateSingleton();
        return mInstance;
    }

    // Whether the instance has been made, without making it.
    static bool HasInstance() {
        std::lock_guard<std::mutex> lock(mLock);
        return mInstance != nullptr;
    }

    virtual void Init() {}
    void OnSingletonCreate() override {}

    // True when T can be made: it has a parameterless constructor that only its base can reach.
    static constexpr bool HasNonPublicConstructor() {
        if constexpr (std::is_default_constructible_v<T>)
            return false;  // a public one does not count: anyone could make a second instance
        else
            return requires { new T(); };
    }

protected:
    Singleton() = default;
    ~Singleton() override = default;

private:
    static T* CreateSingleton() {
        if constexpr (HasNonPublicConstructor()) {
            std::unique_ptr<ISingleton> owner(new T());
            T* made = static_cast<T*>(owner.get());
            made->OnSingletonCreate();
            owner.release();
            SingletonRegistry::Add([made] {
                std::lock_guard<std::mutex> lock(mLock);
                if (mInstance == made) mInstance = nullptr;
                delete static_cast<ISingleton*>(made);
            });
            return made;
        } else {
            throw std::logic_error("Non-Public Constructor() not found! in " + FullTypeName<T>());
        }
    }

    static inline T* mInstance = nullptr;
    static inline std::mutex mLock;
};

}  // namespace Quendra
