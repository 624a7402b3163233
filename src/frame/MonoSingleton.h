#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Singleton.h"
#include "SingletonRegistry.h"
#include "TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace Quendra {

// Marks a component singleton that must live under a "/"-separated path of scene objects:
//     static constexpr MonoSingletonPath MonoSingletonPathAttribute{"Managers/Audio"};
struct MonoSingletonPath {
    const char* mPathInHierarchy = "";
    constexpr std::string_view PathInHierarchy() const { return mPathInHierarchy ? mPathInHierarchy : ""; }
};

template <class T>
concept HasMonoSingletonPath = requires {
    { T::MonoSingletonPathAttribute.PathInHierarchy() } -> std::convertible_to<std::string_view>;
};

// Finds or builds the scene object of a component singleton.
class MonoSingletonCreator {
public:
    // When true, created objects do not survive scene loads and Dispose tears down the whole chain at once.
    static inline bool IsUnitTestMode = false;

    template <class T>
    static T* CreateMonoSingleton();

    template <class T>
    static T* CreateComponentAtPath(const std::string& path, bool dontDestroy);

    static engine::GameObject* FindSceneObject(const std::string& path, bool build, bool dontDestroy);
    static engine::GameObject* FindSceneObject(engine::GameObject* root, const std::vector<std::string>& subPath,
                                               int index, bool build, bool dontDestroy);

    // An active component of exactly this kind anywhere in the loaded scene, else null.
    template <class T>
    static T* FindInScene() {
        for (engine::GameObject* root : engine::Engine::Current().roots()) {
            if (root->IsDestroying()) continue;
            for (T* c : root->GetComponentsInChildren<T>(false))
                if (!c->IsDestroying()) return c;
        }
        return nullptr;
    }
};

// Base of the managers that are components of a scene object. On first use a component already in
// the scene is taken, else a new top-level object named after the class is made and kept across
// scene loads. From the application's quit notice on, Instance gives none.
template <class T>
class MonoSingleton : public engine::Component, public ISingleton {
public:
    static T* Instance() {
        if (T* cur = mInstance.get()) return cur;
        if (mOnApplicationQuit || engine::Engine::Current().quitRequested()) return nullptr;
        T* made = MonoSingletonCreator::CreateMonoSingleton<T>();
        SetInstance(made);
        return made;
    }

    virtual void Init() {}
    // Nothing in the game calls it; see the unit-test mode of MonoSingletonCreator.
    virtual void Dispose() {
        if (!MonoSingletonCreator::IsUnitTestMode) {
            engine::Destroy(gameObject());
            return;
        }
        engine::GameObject* top = gameObject();
        while (top && top->parent()) top = top->parent();
        if (mInstance.get() == this) mInstance.reset();
        engine::DestroyImmediate(top);
    }
    // Run when the application quits.
    virtual void OnApplicationQuit() {
        mOnApplicationQuit = true;
        if (T* cur = mInstance.get()) {
            mInstance.reset();
            engine::Destroy(cur->gameObject());
        }
    }
    void OnDestroy() override {
        if (mQuitEngine) {
            mQuitEngine->OnQuit().Disconnect(mQuitSlot);
            mQuitEngine = nullptr;
        }
        if (mInstance.get() == this) mInstance.reset();
    }
    void OnSingletonCreate() override {}

protected:
    MonoSingleton() = default;

private:
    friend class MonoSingletonCreator;

    static void SetInstance(T* inst) {
        if (!inst) return;
        mInstance = engine::Weak<T>(inst);
        MonoSingleton<T>* base = inst;
        if (!base->mQuitEngine) {
            base->mQuitEngine = &engine::Engine::Current();
            engine::Weak<T> self(inst);
            base->mQuitSlot = base->mQuitEngine->OnQuit().Connect([self] {
                if (T* s = self.get()) s->OnApplicationQuit();
            });
        }
        SingletonRegistry::Add([] {
            if (T* cur = mInstance.get()) {
                mInstance.reset();
                engine::DestroyImmediate(cur->gameObject());
            }
            mOnApplicationQuit = false;
        });
    }

    static inline engine::Weak<T> mInstance;
    static inline bool mOnApplicationQuit = false;
    engine::Engine* mQuitEngine = nullptr;
    engine::Signal<>::Id mQuitSlot = 0;
};

template <class T>
T* MonoSingletonCreator::CreateMonoSingleton() {
    if (T* placed = FindInScene<T>()) {
        placed->OnSingletonCreate();
        return placed;
    }
    T* made = nullptr;
    if constexpr (HasMonoSingletonPath<T>)
        made = CreateComponentAtPath<T>(std::string(T::MonoSingletonPathAttribute.PathInHierarchy()), true);
    if (!made) {
        engine::GameObject* go = engine::GameObject::Create(ShortTypeName<T>());
        if (!IsUnitTestMode) go->SetKeepAcrossLoads(true);
        made = go->AddComponent<T>();
    }
    made->OnSingletonCreate();
    return made;
}

template <class T>
T* MonoSingletonCreator::CreateComponentAtPath(const std::string& path, bool dontDestroy) {
    engine::GameObject* go = FindSceneObject(path, true, dontDestroy);
    if (!go) {
        go = engine::GameObject::Create("Singleton of " + ShortTypeName<T>());
        if (dontDestroy && !IsUnitTestMode) go->SetKeepAcrossLoads(true);
    }
    return go->AddComponent<T>();
}

}  // namespace Quendra
