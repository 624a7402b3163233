/*
 * Arranges UI rects by layout groups and size fitters, once a frame and on demand. LayoutPass
 * collects the enabled controllers under the outermost object of each unbroken chain of
 * controllers, compares each one's hash of its inputs with the stored one, and lays out again the
 * roots where something differs or that were marked. A rebuild sweeps the tree for widths first
 * and then for heights, because heights may depend on widths. Sizes are asked for upwards through
 * LayoutUtility, cached for one sweep, while rects are handed downwards.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Roles.h"

namespace engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Folds values into one hash in the order they are added, so the same values in another order give
// another result. It hashes raw bytes, hence the demand for trivially copyable types.
class Hasher {
public:
    // Eight bytes a step: every layout input of every row is hashed each frame.
    template <class T>
    Hasher& Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        std::size_t i = 0;
        for (; i + 8 <= sizeof(T); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, bytes + i, 8);
            Mix(w);
        }
        if (i < sizeof(T)) {
            // The leftover bytes share a word with their count. At most seven remain, so they fit
            // in the eight-byte word behind its first byte.
            std::uint64_t w = sizeof(T) - i;
            std::memcpy(reinterpret_cast<unsigned char*>(&w) + 1, bytes + i, sizeof(T) - i);
            Mix(w);
        }
        return *this;
    }
    std::size_t value() const { return static_cast<std::size_t>(mH); }

private:
    void Mix(std::uint64_t w) {
        mH = (mH ^ w) * 0x9e3779b97f4a7c15ull;
        mH ^= mH >> 29;
    }
    std::uint64_t mH = 1469598103934665603ull;
};

LayoutElement* ElementOf(const GameObject* go) { return roles::First<LayoutElement>(go, roles::kLayoutElement); }

bool HasController(const GameObject* go) { return roles::First<LayoutController>(go, roles::kLayoutController) != nullptr; }

struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// The sizes the layout system reads from an object along an axis: a LayoutElement's value wins where set;
// otherwise the largest of what its layout groups and graphics report.
AxisSizes ComputeSizes(const RectTransform* rt, int axis) {
    AxisSizes out;
    if (!rt || !rt->gameObject()) return out;
    const GameObject* go = rt->gameObject();
    // -1 stands for no flexible size reported yet and is raised to 0 at the end.
    float min = 0, pref = 0, flex = -1;
    bool anyGroup = false;
    for (auto& c : go->components()) {
        unsigned r = roles::Of(c.get());
        if (!(r & (roles::kLayoutGroup | roles::kGraphic)) || !c->enabled()) continue;
        if (r & roles::kLayoutGroup) {
            float gm, gp, gf;
            static_cast<LayoutGroup*>(c.get())->AxisSizes(axis, gm, gp, gf);
            // The first group's values replace the starting ones, and further groups on the same
            // object can only raise them.
            min = anyGroup ? std::max(min, gm) : gm;
            pref = std::max(pref, gp);
            flex = anyGroup ? std::max(flex, gf) : gf;
            anyGroup = true;
        } else {
            auto* g = static_cast<Graphic*>(c.get());
            pref = std::max(pref, axis == 0 ? g->PreferredWidth() : g->PreferredHeight());
        }
    }
    if (LayoutElement* e = ElementOf(go)) {
        float em = axis == 0 ? e->minWidth() : e->minHeight();
        float ep = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        float ef = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        // A negative value on the element means not set, so 0 is a real override.
        if (em >= 0) min = em;
        if (ep >= 0) pref = ep;
        if (ef >= 0) flex = ef;
    }
    out.min = std::max(min, 0.0f);
    // Preferred is never below min: a min of 80 with a preferred of 50 gives 80 for both. The
    // groups rely on this when they interpolate between the two.
    out.preferred = std::max(out.min, pref);
    out.flexible = std::max(flex, 0.0f);
    return out;
}

// During a layout pass, sizes along the axis being laid out are asked for again and again (a column asks
// each row, each row asks its cells); they cannot change within the sweep of one axis, so they are kept.
struct SizeCache {
    int axis = 0;
    std::unordered_map<const RectTransform*, AxisSizes> sizes;
};
// Null outside a sweep, when sizes are computed afresh on each request because nothing guarantees
// that they stay the same.
SizeCache* gCache = nullptr;

AxisSizes SizesOf(const RectTransform* rt, int axis) {
    // The map holds one axis only, so a question about the other axis goes past it.
    if (!gCache || gCache->axis != axis) return ComputeSizes(rt, axis);
    auto it = gCache->sizes.find(rt);
    if (it != gCache->sizes.end()) return it->second;
    AxisSizes s = ComputeSizes(rt, axis);
    // Computing a size can ask for the sizes of children and so add entries to this same map. The
    // result is therefore inserted afterwards with a new lookup, not through the iterator from
    // above.
    gCache->sizes.emplace(rt, s);
    return s;
}

// What an object itself brings to the layout around it: its layout element and its graphics' sizes
// (with `graphics`, the graphics are listed there instead, for their sizes to be asked for later).
// Sizes that come from a layout group of its own are covered by that group's own signature.
void AddLocalSizes(Hasher& h, const GameObject* go, std::vector<const Graphic*>* graphics = nullptr) {
    for (auto& c : go->components()) {
        unsigned r = roles::Of(c.get());
        if (!(r & (roles::kLayoutElement | roles::kGraphic | roles::kLayoutGroup))) continue;
        // The component's address and enabled flag go in before its sizes, so adding, swapping or
        // toggling a component changes the hash even when the numbers stay equal.
        h.Add(c.get()).Add(c->enabled());
        if (!c->enabled()) continue;
        if (r & roles::kLayoutElement) {
            auto* e = static_cast<LayoutElement*>(c.get());
            h.Add(e->ignoreLayout()).Add(e->minWidth()).Add(e->minHeight()).Add(e->preferredWidth()).Add(e->preferredHeight());
            h.Add(e->flexibleWidth()).Add(e->flexibleHeight());
        } else if (r & roles::kGraphic) {
            auto* g = static_cast<Graphic*>(c.get());
            if (graphics)
                graphics->push_back(g);
            else
                h.Add(g->PreferredWidth()).Add(g->PreferredHeight());
        }
    }
}

}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform* rt, int axis) { return SizesOf(rt, axis).min; }
float GetPreferredSize(const RectTransform* rt, int axis) { return SizesOf(rt, axis).preferred; }
float GetFlexibleSize(const RectTransform* rt, int axis) { return SizesOf(rt, axis).flexible; }
}  // namespace LayoutUtility

// ---- the per-engine pass

struct LayoutPass {
    // The ticker's callback holds this pointer, which is why the destructor removes it and the
    // class cannot be copied.
    explicit LayoutPass(Engine& eng) : engine(eng) {
        ticker = eng.AddTicker(FramePhase::Late, [this](double) { Run(false); });
    }
    ~LayoutPass() { engine.RemoveTicker(ticker); }
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    // Climbs while the direct parent has a controller and stops at the first one without. In a
    // chain of group, plain object, group, the lower group is therefore a root of its own. When
    // the parent has no controller, the object itself is returned, whether or not it has one.
    static GameObject* RootOf(GameObject* go) {
        GameObject* root = go;
        for (GameObject* p = go->parent(); p && HasController(p); p = p->parent()) root = p;
        return root;
    }

    static int Depth(const GameObject* go) {
        int d = 0;
        for (const GameObject* p = go->parent(); p; p = p->parent()) ++d;
        return d;
    }

    // Top-down: a fitter sizes its rect, then its group arranges the children, then the children that
    // control layouts of their own do the same inside the rects they were given.
    static void Apply(GameObject* go, int axis) {
        // Fitters and groups get separate loops so that a fitter goes first whatever the order of
        // the components on the object.
        if (!go->activeInHierarchy()) return;
        for (auto& c : go->components())
            if ((roles::Of(c.get()) & roles::kSizeFitter) && c->enabled())
                Guard("layout", [&] { static_cast<ContentSizeFitter*>(c.get())->SetLayoutAxis(axis); });
        for (auto& c : go->components())
            if ((roles::Of(c.get()) & roles::kLayoutGroup) && c->enabled())
                Guard("layout", [&] { static_cast<LayoutGroup*>(c.get())->SetLayoutAxis(axis); });
        for (GameObject* ch : go->children())
            if (HasController(ch)) Apply(ch, axis);
    }

    // Compares stored signatures with fresh ones over the active part of the controller tree. With
    // `store` it must reach every active controller, so it does not return at the first
    // difference.
    static bool Changed(GameObject* go, bool store) {
        if (!go->activeInHierarchy()) return false;
        bool changed = false;
        for (auto& c : go->components()) {
            if (!(roles::Of(c.get()) & roles::kLayoutController) || !c->enabled()) continue;
            auto* l = static_cast<LayoutController*>(c.get());
            std::size_t sig = l->InputSignature();
            if (sig != l->mSignature) changed = true;
            if (store) l->mSignature = sig;
        }
        for (GameObject* ch : go->children())
            if (HasController(ch) && Changed(ch, store)) changed = true;
        return changed;
    }

    void Rebuild(GameObject* root) {
        // Width goes first: wrapped text and flexible grids work out their height from the width
        // they were given.
        for (int axis = 0; axis < 2; ++axis) {
            SizeCache cache;
            cache.axis = axis;
            // The previous cache is put back afterwards, so a rebuild started from inside another
            // one does not leave the outer sweep without its cache.
            SizeCache* outer = gCache;
            gCache = &cache;
            Apply(root, axis);
            gCache = outer;
        }
        // Signatures are taken after the sweeps because the layout itself changes rect sizes and
        // anchors that are part of them. Taken before, they would differ on the next frame and
        // cause another rebuild.
        Changed(root, true);
    }

    // The running layouts by the root they are laid out from, outer roots first. Made again only when
    // parents, activity or components changed somewhere, so a frame where nothing did walks no tree.
    struct RootGroup {
        GameObject* root;
        int depth;
        std::vector<LayoutController*> members;
    };
    // Drops controllers that are gone and sorts the enabled ones into groups by root. Disabled
    // ones stay in `controllers`, so they are picked up again once they are enabled.
    void Regroup() {
        auto alive = [](const Weak<Component>& w) { return w.get() != nullptr; };
        controllers.erase(std::remove_if(controllers.begin(), controllers.end(), [&](auto& w) { return !alive(w); }), controllers.end());
        groups.clear();
        for (auto& w : controllers) {
            auto* c = static_cast<LayoutController*>(w.get());
            if (!c->isActiveAndEnabled()) continue;
            GameObject* r = RootOf(c->gameObject());
            auto it = std::find_if(groups.begin(), groups.end(), [&](const RootGroup& g) { return g.root == r; });
            if (it == groups.end()) it = groups.insert(groups.end(), RootGroup{r, Depth(r), {}});
            it->members.push_back(c);
        }
        // Stable, so roots at equal depth keep the order in which their controllers were first
        // enabled.
        std::stable_sort(groups.begin(), groups.end(), [](const RootGroup& a, const RootGroup& b) { return a.depth < b.depth; });
        // The members are plain pointers. They are good only as long as the tree version stays the
        // same, which Run checks before it uses them.
        groupsVersion = GameObject::TreeVersion();
        groupsStale = false;
    }

    static bool MembersChanged(const RootGroup& g) {
        for (LayoutController* c : g.members)
            if (c->InputSignature() != c->mSignature) return true;
        return false;
    }

    // One pass: refresh the groups if the tree changed, turn marks into roots, then rebuild outer
    // roots before inner ones. With `force`, every listed root is rebuilt without a look at its
    // signatures.
    void Run(bool force) {
        if (groupsStale || groupsVersion != GameObject::TreeVersion()) Regroup();
        struct Entry {
            GameObject* root;
            int depth;
            const RootGroup* group;  // null: a root asked for that holds no running layout
        };
        std::vector<Entry> order;
        order.reserve(groups.size());
        // The entries point into `groups`, so that vector must stay untouched until the loop at
        // the end is done.
        for (const RootGroup& g : groups) order.push_back({g.root, g.depth, &g});
        if (!marked.empty()) {
            // The marks are taken out first, so a mark made while the rebuilds below run is kept
            // for the next pass.
            auto marks = std::move(marked);
            marked.clear();
            bool added = false;
            for (auto& w : marks) {
                GameObject* go = w.get();
                if (!go || !go->activeInHierarchy()) continue;
                // The root is looked up now and not when the mark was made, since the object may
                // have been moved to another parent in between.
                GameObject* r = RootOf(go);
                if (!HasController(r)) continue;
                // Many marks can lead to the same root; it is listed once and so rebuilt once in
                // this pass.
                if (std::find(forced.begin(), forced.end(), r) == forced.end()) forced.push_back(r);
                if (std::none_of(order.begin(), order.end(), [&](const Entry& e) { return e.root == r; })) {
                    order.push_back({r, Depth(r), nullptr});
                    added = true;
                }
            }
            // Outer layouts first: they give inner layouts their rects.
            if (added) std::stable_sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) { return x.depth < y.depth; });
        }
        for (const Entry& e : order) {
            bool isForced = force || !e.group || std::find(forced.begin(), forced.end(), e.root) != forced.end();
            // Signatures are compared only when a root's turn comes. By then the outer roots are
            // done, so an inner root sees the rect size it has just been given.
            if (isForced || MembersChanged(*e.group)) Rebuild(e.root);
        }
        forced.clear();
    }

    Engine& engine;
    Engine::TickId ticker = 0;
    // Weak, so the list does not keep controllers alive; Regroup removes the expired ones.
    std::vector<Weak<Component>> controllers;
    // Objects whose surroundings need a layout, waiting for the next Run. An object may be in here
    // several times.
    std::vector<Weak<GameObject>> marked;
    // Roots that the current Run rebuilds whatever their signatures say; emptied at its end.
    std::vector<GameObject*> forced;
    std::vector<RootGroup> groups;
    std::uint64_t groupsVersion = 0;
    // Set when a controller is enabled, and true at the start so that the first Run builds the
    // groups.
    bool groupsStale = true;
};

namespace {
LayoutPass& Pass() { return Engine::Current().Service<LayoutPass>(); }
// Leaving objects only ask for a pass when there is one: teardown must not start the layout system.
void MarkParent(const GameObject* go) {
    LayoutPass* p = Engine::Current().FindService<LayoutPass>();
    if (p && go->parent()) p->marked.emplace_back(go->parent());
}
}  // namespace

namespace LayoutRebuilder {
// Lays out at once, not in the next pass, starting from the outermost controller around rt so that
// the rects it depends on are right too.
void ForceRebuild(RectTransform* rt) {
    if (!rt || !rt->gameObject() || rt->IsDestroyed()) return;
    GameObject* root = LayoutPass::RootOf(rt->gameObject());
    if (HasController(root)) {
        Pass().Rebuild(root);
        return;
    }
    // Here rt's own object has no controller, and neither has its parent. Each direct child with a
    // controller is then a root of its own; layouts deeper down behind a plain object are not
    // reached.
    for (GameObject* ch : root->children())
        if (HasController(ch)) Pass().Rebuild(ch);
}
// Only leaves a mark, so repeated calls within a frame cost one rebuild in the next pass.
void MarkLayoutForRebuild(RectTransform* rt) {
    if (rt && rt->gameObject()) Pass().marked.emplace_back(rt->gameObject());
}
void RebuildAll(bool force) { Pass().Run(force); }
}  // namespace LayoutRebuilder

void LayoutController::OnEnable() {
    auto& p = Pass();
    // Disabling does not take a controller off the list, so enabling it again would list it twice
    // without this check.
    bool known = false;
    for (auto& w : p.controllers)
        if (w.get() == this) known = true;
    if (!known) p.controllers.emplace_back(this);
    p.groupsStale = true;
    mSignature = 0;
    // The mark makes the next pass rebuild this root for certain, without relying on the reset
    // signature to differ from the new one.
    p.marked.emplace_back(gameObject());
}

// The layout around it has to close the gap or take back the sizes this controller reported.
void LayoutController::OnDisable() { MarkParent(gameObject()); }

void LayoutElement::OnEnable() { MarkParent(gameObject()); }

void LayoutElement::OnDisable() { MarkParent(gameObject()); }

// ---- layout group

namespace {
// Whether a child takes part in its parent's layout.
bool LaysOut(const GameObject* ch) {
    if (!ch->activeInHierarchy()) return false;
    LayoutElement* e = ElementOf(ch);
    return !e || !e->ignoreLayout();
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* ch : gameObject()->children())
        if (LaysOut(ch)) out.push_back(ch->transform());
    return out;
}

// Everything of the group that should start a new layout when it changes. The rect's size counts
// but not its position, so moving a group, as a scroll view does, costs no rebuild.
std::size_t LayoutGroup::InputSignature() const {
    Hasher h;
    Vector2 size = transform()->rect().size();
    h.Add(size.x).Add(size.y).Add(ParamsSignature()).Add(ChildrenSignature());
    return h.value();
}

std::size_t LayoutGroup::ChildrenSignature() const {
    const GameObject* go = gameObject();
    // The child loop is repeated only when the version of the children's layout data has moved.
    // The list of graphics is kept along with the hash and has the same lifetime.
    if (!mChildrenKnown || mChildrenVersion != go->childLayoutVersion()) {
        // The children as RectChildren lists them, without making the list.
        Hasher h;
        mChildGraphics.clear();
        for (GameObject* ch : go->children()) {
            if (!LaysOut(ch)) continue;
            RectTransform* c = ch->transform();
            // The anchored position is left out, so moving a child by hand does not by itself
            // bring the layout back.
            h.Add(c).Add(c->sizeDelta()).Add(c->pivot()).Add(c->anchorMin()).Add(c->anchorMax());
            AddLocalSizes(h, ch, &mChildGraphics);
        }
        mChildrenHash = h.value();
        mChildrenVersion = go->childLayoutVersion();
        mChildrenKnown = true;
    }
    Hasher h;
    h.Add(mChildrenHash);
    // Preferred sizes of graphics are asked for on each call and not kept with the hash, so a
    // changed text or sprite is noticed even when the version stays the same.
    for (const Graphic* g : mChildGraphics) h.Add(g->PreferredWidth()).Add(g->PreferredHeight());
    return h.value();
}

// Turns the anchor into a share of the free space to put before the content: 0, 0.5 or 1.
// MiddleRight is 5, so x gets 5 % 3 = 2, which is 1, and y gets 5 / 3 = 1, which is 0.5.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// The argument must come without padding, which is added here. In a 200 wide rect with 10 padding
// on each side, content of 100 leaves 80 over; centred, it starts at 10 + 40 = 50. When the
// content is too large the surplus is negative, and centred content sticks out equally on both
// sides of the padded area.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis(transform()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Children are placed from the parent's top-left corner, x to the right and y downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Both anchors go to the parent's top-left corner, so the size delta is the size and positions
    // count from there.
    child->SetAnchors({0, 1}, {0, 1});
    Vector2 sd = child->sizeDelta();
    if (axis == 0)
        sd.x = size;
    else
        sd.y = size;
    child->SetSizeDelta(sd);
    Vector2 ap = child->anchoredPosition();
    if (axis == 0)
        ap.x = pos + size * child->pivot().x;
    else
        ap.y = -pos - size * (1 - child->pivot().y);
    // The anchored position is that of the pivot. For pos 10, size 40 and pivot 0.5 this gives x =
    // 30, and on the vertical axis y = -30, since y grows upwards. The value of the other axis is
    // kept.
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Axis(child->sizeDelta(), axis));
}

// ---- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                                                 float& pref, float& flex) const {
    // A child whose size is not controlled keeps the size it has, so that is its min and its
    // preferred size alike.
    if (!controlSize) {
        min = Axis(child->sizeDelta(), axis);
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion also applies to a child that is not controlled. It gets a larger cell and
    // is aligned inside it without being resized.
    if (forceExpand) flex = std::max(flex, 1.0f);
}

// Adds the children up along the group's own direction and takes the largest across it. Children
// preferring 50 and 30 with spacing 5 and padding 10 in total need 10 + 55 + 35 - 5 = 95 along the
// direction and 50 + 10 = 60 across.
HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, const std::vector<RectTransform*>& kids) const {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True for the width of a vertical group and the height of a horizontal one.
    bool alongOther = mVertical != (axis == 1);
    Totals t{combinedPadding, combinedPadding, 0};
    for (RectTransform* c : kids) {
        float min, pref, flex;
        ChildSizes(c, axis, controlSize, forceExpand, min, pref, flex);
        if (alongOther) {
            t.min = std::max(min + combinedPadding, t.min);
            t.preferred = std::max(pref + combinedPadding, t.preferred);
            t.flexible = std::max(flex, t.flexible);
        } else {
            t.min += min + spacing;
            t.preferred += pref + spacing;
            t.flexible += flex;
        }
    }
    if (!alongOther && !kids.empty()) {
        // Each child brought a spacing with it, and the one after the last child is taken off
        // again. An empty group has none to take off.
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).min; }
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).preferred; }
float HorizontalOrVerticalLayoutGroup::FlexibleSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).flexible; }

// Gives all three values from one walk over the children, where separate calls would take three.
void HorizontalOrVerticalLayoutGroup::AxisSizes(int axis, float& min, float& preferred, float& flexible) const {
    Totals t = CalcAlongAxis(axis, RectChildren());
    min = t.min;
    preferred = t.preferred;
    flexible = t.flexible;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& kids) const {
    float size = Axis(transform()->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = mVertical != (axis == 1);
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    if (alongOther) {
        float inner = size - pad;
        for (RectTransform* c : kids) {
            float min, pref, flex;
            ChildSizes(c, axis, controlSize, forceExpand, min, pref, flex);
            // The child fills the inner space but stays between its min and its preferred size, or
            // has no such upper limit when flexible. With 180 inside and a preferred size of 100,
            // it gets 100, or 180 if flexible. A min above the inner space wins and the child
            // overflows. The inner max keeps the bounds in the order that std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
            float start = StartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                float offsetInCell = (required - Axis(c->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }
    Totals t = CalcAlongAxis(axis, kids);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - pad);
        else if (t.flexible > 0)
            itemFlexibleMultiplier = surplus / t.flexible;
    }
    float minMaxLerp = 0;
    // How far the children get from min towards preferred when space is short: a min total of 40,
    // a preferred total of 100 and 70 available give 0.5. With equal totals the division is
    // skipped, and 0 serves, as min and preferred are then the same for each child.
    if (t.min != t.preferred) minMaxLerp = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    auto place = [&](RectTransform* c) {
        float min, pref, flex;
        ChildSizes(c, axis, controlSize, forceExpand, min, pref, flex);
        float childSize = Mathf::Lerp(min, pref, minMaxLerp) + flex * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis(c->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        // Moves on by the cell, not by the child's own size, so a child that is not controlled
        // still takes up its whole share.
        pos += childSize + spacing;
    };
    // Reversal changes only which child comes first; positions still grow from the left or top.
    if (reverseArrangement)
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) place(*it);
    else
        for (RectTransform* c : kids) place(c);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAxis(int axis) { SetChildrenAlongAxis(axis, RectChildren()); }

// A new setting that affects the placement has to be added here, or a change to it alone starts no
// rebuild.
std::size_t HorizontalOrVerticalLayoutGroup::ParamsSignature() const {
    Hasher h;
    h.Add(padding).Add(childAlignment).Add(spacing).Add(childForceExpandWidth).Add(childForceExpandHeight);
    h.Add(childControlWidth).Add(childControlHeight).Add(reverseArrangement);
    return h.value();
}

// ---- grid

namespace {
// Rounds up: 7 children in lines of 3 need 3 lines.
int CeilDiv(std::size_t n, int d) { return d <= 0 ? static_cast<int>(n) : static_cast<int>((n + d - 1) / d); }
}  // namespace

// Cells have a fixed size, so a grid cannot shrink and its min equals its preferred size.
float GridLayoutGroup::MinSize(int axis) const { return axis == 0 ? PreferredSize(0) : PreferredSize(1); }

float GridLayoutGroup::PreferredSize(int axis) const {
    std::size_t n = RectChildren().size();
    int count = std::max(constraintCount, 1);
    if (axis == 0) {
        // Without a constraint the preferred width aims at a square: 10 children give ceil(3.16) =
        // 4 columns.
        int columns = constraint == Constraint::FixedColumnCount ? count
                    : constraint == Constraint::FixedRowCount    ? CeilDiv(n, count)
                                                                 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        if (constraint == Constraint::Flexible && columns < 1) columns = 1;
        return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        float width = transform()->rect().width;
        float step = cellSize.x + spacing.x;
        // The last cell needs no spacing after it, so one spacing is added to the width before
        // dividing. Cells of 100 with spacing 10 in a width of 320 give 330 / 110 = 3. The small
        // extra keeps rounding errors from losing a cell that fits exactly.
        int cellsX = step > 0 ? std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / step))) : 1;
        rows = CeilDiv(n, cellsX);
    }
    return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

// Counts the cells the rect or the constraint allows in each direction, which may be more than the
// children fill.
void GridLayoutGroup::CellCounts(std::size_t n, int& cellsX, int& cellsY) const {
    Rect r = transform()->rect();
    int count = std::max(constraintCount, 1);
    cellsX = 1;
    cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (static_cast<int>(n) > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (static_cast<int>(n) > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        float sx = cellSize.x + spacing.x, sy = cellSize.y + spacing.y;
        // Cells that take up no space would divide by zero, so the count is treated as unlimited;
        // SetLayoutAxis cuts it down to the number of children.
        cellsX = sx <= 0 ? INT_MAX : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / sx)));
        cellsY = sy <= 0 ? INT_MAX : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / sy)));
    }
}

// Cells do not depend on what the children prefer, so both axes are placed at once (on either call).
void GridLayoutGroup::SetLayoutAxis(int) {
    auto kids = RectChildren();
    // Besides saving work, this keeps the clamps below valid, as their upper bound must be at
    // least 1.
    if (kids.empty()) return;
    std::size_t n = kids.size();
    int cellsX, cellsY;
    CellCounts(n, cellsX, cellsY);
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    int total = static_cast<int>(n);
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, total);
        // Only cells in use count for the alignment. With 7 children, 3 columns and room for 5
        // rows, the block is 3 by 3 and is aligned as such.
        actualY = std::clamp(cellsY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, total);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, cellsPerMainAxis));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < total; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            // The main axis fills up first: with 3 per row, child 5 goes to column 2 of row 1,
            // both counted from 0.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Starting from the opposite side mirrors the index within the used cells, so column 2 of
        // 3 becomes column 0.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        SetChildAlongAxis(kids[i], 0, start.x + (cellSize.x + spacing.x) * posX, cellSize.x);
        SetChildAlongAxis(kids[i], 1, start.y + (cellSize.y + spacing.y) * posY, cellSize.y);
    }
}

std::size_t GridLayoutGroup::ParamsSignature() const {
    Hasher h;
    h.Add(padding).Add(childAlignment).Add(cellSize).Add(spacing).Add(startCorner).Add(startAxis).Add(constraint).Add(constraintCount);
    return h.value();
}

// ---- content size fitter

void ContentSizeFitter::SetLayoutAxis(int axis) {
    RectTransform* rt = transform();
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

std::size_t ContentSizeFitter::InputSignature() const {
    Hasher h;
    RectTransform* rt = transform();
    // The rect size is included so that a resize from outside is noticed and the fitted size is
    // put back.
    h.Add(horizontalFit).Add(verticalFit).Add(rt->rect().size());
    // A group on this object reports changes of the children itself.
    AddLocalSizes(h, gameObject());
    return h.value();
}

}  // namespace engine
