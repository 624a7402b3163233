#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Something that sets rect sizes or positions from layout sizes: layout groups and content-size fitters.
// Layouts are applied in the late phase of the frame when something they depend on changed (their rect,
// their children, the children's sizes), or at once through LayoutRebuilder::ForceRebuild. Positions that
// code or tweens give to children stay until one of those inputs changes.
class LayoutController : public Component {
public:
    // Applies the layout along one axis (0 = x, 1 = y); widths are settled before heights, since a wrapped
    // text's height depends on its width.
    virtual void SetLayoutAxis(int axis) = 0;
    void SetLayout() {
        SetLayoutAxis(0);
        SetLayoutAxis(1);
    }
    // A digest of the inputs of this layout; a change triggers a pass.
    virtual std::size_t InputSignature() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct LayoutPass;
    std::size_t mSignature = 0;
};

// Arranges its active children (those without ignoreLayout).
class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What this group asks of its own rect along an axis (0 = x, 1 = y).
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const { (void)axis; return -1; }
    // All three at once (one pass over the children where the group can).
    virtual void AxisSizes(int axis, float& min, float& preferred, float& flexible) const {
        min = MinSize(axis);
        preferred = PreferredSize(axis);
        flexible = FlexibleSize(axis);
    }
    // The children taking part, in sibling order.
    std::vector<RectTransform*> RectChildren() const;

    std::size_t InputSignature() const override;

protected:
    virtual std::size_t ParamsSignature() const = 0;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

private:
    // What the children bring, hashed again only when the object's childLayoutVersion moves; the sizes
    // of the children's graphics (texts change without telling anyone) are asked for every time.
    std::size_t ChildrenSignature() const;
    mutable bool mChildrenKnown = false;
    mutable std::uint64_t mChildrenVersion = 0;
    mutable std::size_t mChildrenHash = 0;
    mutable std::vector<const Graphic*> mChildGraphics;
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int axis) const override;
    void AxisSizes(int axis, float& min, float& preferred, float& flexible) const override;
    void SetLayoutAxis(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mVertical(vertical) {}
    std::size_t ParamsSignature() const override;

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals CalcAlongAxis(int axis, const std::vector<RectTransform*>& kids) const;
    void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& kids) const;
    void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& pref, float& flex) const;
    bool mVertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    ENGINE_COMPONENT(HorizontalLayoutGroup)
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    ENGINE_COMPONENT(VerticalLayoutGroup)
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    ENGINE_COMPONENT(GridLayoutGroup)

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void SetLayoutAxis(int axis) override;

protected:
    std::size_t ParamsSignature() const override;

private:
    void CellCounts(std::size_t n, int& cellsX, int& cellsY) const;
};

// Sizes from the layout system's point of view.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rt, int axis);
float GetPreferredSize(const RectTransform* rt, int axis);
float GetFlexibleSize(const RectTransform* rt, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Applies the layout of the tree around `rt` now (its topmost layout-driven ancestor and everything below).
void ForceRebuild(RectTransform* rt);
// Asks for a pass at the end of this frame even if nothing seems to have changed.
void MarkLayoutForRebuild(RectTransform* rt);
// Applies every layout of the current engine that needs it (the late-phase pass; also Canvas::ForceUpdateCanvases).
void RebuildAll(bool force = false);
}  // namespace LayoutRebuilder

}  // namespace engine
