#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Camera.h"

namespace engine {

class Engine;
class GameObject;
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
class ParticleSystem;

enum class DrawKind { Image, RawImage, Text, Particles };

// One thing to draw, with everything the renderer and the hit-test need, resolved for this frame.
struct DrawItem {
    DrawKind kind = DrawKind::Image;
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;           // Image, RawImage, Text
    ParticleSystem* particles = nullptr;  // Particles
    Canvas* canvas = nullptr;             // the canvas it sorts with (root or override); null for loose particles
    Affine2 world;                        // its local space -> world units
    Rect rect;                            // its rect in local space
    float alpha = 1;                      // colour alpha x renderer alpha x canvas group alphas
    bool clipped = false;                 // when set, draw and hit only inside `clip`
    Rect clip;                            // world units, axis-aligned
    bool visible = true;                  // false for a mask graphic that is not shown
    bool raycastable = false;             // takes pointer hits (raycast target, groups, raycaster)
    int sortingLayer = 0;                 // index in SortingLayers
    int sortingOrder = 0;
    View view;                            // the view it is seen through (screen <-> world)

    Image* image() const;
    RawImage* rawImage() const;
    Text* textGraphic() const;
};

// Builds the back-to-front list of everything drawn this frame: sorting groups (root canvases, nested
// canvases with override sorting, particle systems) ordered by sorting layer, then sorting order, then the
// order they appear in the scene; within a group, depth-first hierarchy order (parents before children,
// siblings in order). Inactive objects, disabled components and graphics outside any canvas are left out;
// transparent graphics stay in (they still take hits), with their alpha. The renderer and the hit-test share
// this one list, so what is seen on top is what is hit.
class RenderQueue {
public:
    void Build();
    void Build(Engine& eng);
    const std::vector<DrawItem>& items() const { return mItems; }
    std::size_t size() const { return mItems.size(); }

private:
    struct Group {
        int layer = 0, order = 0, seq = 0;
        std::vector<DrawItem> items;
    };
    struct State;
    void Visit(GameObject* go, const State& parent);
    int NewGroup(int layer, int order);

    std::vector<Group> mGroups;
    std::size_t mUsedGroups = 0;
    std::vector<int> mOrder;
    std::vector<DrawItem> mItems;
};

}  // namespace engine
