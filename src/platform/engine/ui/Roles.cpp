/*
 * Answers which UI roles a component has, as a set of bits, running the dynamic casts only the
 * first time a type is met. Of reads the answer kept on the component, then falls back to OfType,
 * which searches a table shared by all components and fills it on a miss. The component passed in
 * must not be null, as it is dereferenced straight away.
 */
#include "platform/engine/ui/Roles.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace engine::roles {

namespace {

// The casts also match base classes, so a HorizontalLayoutGroup gets both kLayoutGroup and
// kLayoutController. The result depends on the dynamic type alone, which is what lets it be cached
// per type.
unsigned Compute(const Component* c) {
    unsigned r = 0;
    if (dynamic_cast<const Graphic*>(c)) r |= kGraphic;
    if (dynamic_cast<const Image*>(c)) r |= kImage;
    if (dynamic_cast<const RawImage*>(c)) r |= kRawImage;
    if (dynamic_cast<const Text*>(c)) r |= kText;
    if (dynamic_cast<const Canvas*>(c)) r |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) r |= kCanvasGroup;
    if (dynamic_cast<const RectMask2D*>(c)) r |= kRectMask;
    if (dynamic_cast<const Mask*>(c)) r |= kMask;
    if (dynamic_cast<const ParticleSystem*>(c)) r |= kParticles;
    if (dynamic_cast<const GraphicRaycaster*>(c)) r |= kRaycaster;
    if (dynamic_cast<const LayoutElement*>(c)) r |= kLayoutElement;
    if (dynamic_cast<const LayoutGroup*>(c)) r |= kLayoutGroup;
    if (dynamic_cast<const LayoutController*>(c)) r |= kLayoutController;
    if (dynamic_cast<const ContentSizeFitter*>(c)) r |= kSizeFitter;
    return r;
}

// Open addressing on the type_info address; the table grows when half full.
struct Table {
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned roles = 0;
    };
    // The size must stay a power of two, because size - 1 serves as the index mask; doubling in
    // Grow keeps it so.
    std::vector<Slot> slots = std::vector<Slot>(256);
    std::size_t used = 0;

    static std::size_t Hash(const std::type_info* t, std::size_t mask) {
        auto v = reinterpret_cast<std::uintptr_t>(t);
        // Drops the low four bits and folds in higher ones: address 0x1230 gives 0x123 ^ 0x1 =
        // 0x122, which is slot 0x22 of 256.
        return ((v >> 4) ^ (v >> 12)) & mask;
    }
    // Expects a type that is not in the table yet and at least one free slot; it neither looks for
    // duplicates nor grows.
    void Insert(const std::type_info* t, unsigned r) {
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = Hash(t, mask);; i = (i + 1) & mask) {
            if (!slots[i].type) {
                slots[i] = {t, r};
                ++used;
                return;
            }
        }
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.size() * 2, Slot{});
        // Insert counts the entries again as it places them under the wider mask.
        used = 0;
        for (auto& s : old)
            if (s.type) Insert(s.type, s.roles);
    }
};

}  // namespace

static unsigned OfType(const Component* c) {
    static Table table;
    const std::type_info* t = &typeid(*c);
    std::size_t mask = table.slots.size() - 1;
    for (std::size_t i = Table::Hash(t, mask);; i = (i + 1) & mask) {
        const auto& slot = table.slots[i];
        if (slot.type == t) return slot.roles;
        if (!slot.type) break;
    }
    unsigned r = Compute(c);
    // Growing at 128 of 256 entries leaves empty slots, and the probe loops need one to end on a
    // miss. Insert probes afresh, since the index found above is stale after a growth.
    if (table.used * 2 >= table.slots.size()) table.Grow();
    table.Insert(t, r);
    return r;
}

unsigned Of(const Component* c) {
    // Asked for thousands of components a frame: each keeps the answer for its type.
    if (c->mRoles != ~0u) return c->mRoles;
    c->mRoles = OfType(c);
    return c->mRoles;
}

}  // namespace engine::roles
