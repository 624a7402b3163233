#pragma once
#include "platform/engine/Object.h"

namespace engine::roles {

// What a component type is to the UI systems, looked up by its dynamic type once per type: walks over
// thousands of components each frame must not pay a dynamic cast per component and question.
enum : unsigned {
    kGraphic = 1u << 0,
    kImage = 1u << 1,
    kRawImage = 1u << 2,
    kText = 1u << 3,
    kCanvas = 1u << 4,
    kCanvasGroup = 1u << 5,
    kRectMask = 1u << 6,
    kMask = 1u << 7,
    kParticles = 1u << 8,
    kRaycaster = 1u << 9,
    kLayoutElement = 1u << 10,
    kLayoutGroup = 1u << 11,
    kLayoutController = 1u << 12,
    kSizeFitter = 1u << 13,
};

unsigned Of(const Component* c);

// The first enabled component of `go` with the role, cast to T (which must be the type the role stands for).
template <class T>
T* First(const GameObject* go, unsigned role) {
    for (auto& c : go->components())
        if ((Of(c.get()) & role) && c->enabled()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::roles
