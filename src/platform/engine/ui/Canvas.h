#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Tracked.h"

namespace engine {

class Camera;

// Sorting layers by name, drawn in registration order; "Default" is always first.
class SortingLayers {
public:
    // Appends a layer (no change when it exists); returns its index.
    static int Register(const std::string& name);
    // Replaces the whole list; "Default" is put first when missing.
    static void Set(const std::vector<std::string>& names);
    // Index of a layer; an unknown name sorts as "Default" and is reported once.
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
    // Back to only "Default" (tests).
    static void Reset();
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The top of a UI tree, or a nested canvas that may sort on its own.
class Canvas : public Component {
public:
    ENGINE_COMPONENT(Canvas)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera that shows this canvas (camera and world modes); null = the main camera.
    Camera* worldCamera = nullptr;
    float planeDistance = 100;
    // A nested canvas with override sorting draws by its own layer and order instead of in its parent's place.
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The canvas at the top of this one's UI tree (itself when root).
    Canvas* rootCanvas() const;
    // Whether this canvas sorts on its own (root, or nested with override sorting).
    bool SortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    int sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

    // The live camera this canvas names (null when none or destroyed).
    Camera* camera() const;

    // Screen pixels per canvas unit, as set by a canvas scaler (1 without one).
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float f) { mScaleFactor = f > 0 ? f : 1; }

    // Runs every pending layout pass now.
    static void ForceUpdateCanvases();

    void Awake() override;

private:
    float mScaleFactor = 1;
    Tracked<Camera> mCamera;
};

// Lets pointer events reach the graphics of its canvas; a canvas with a disabled raycaster is not hit.
// A canvas without one is hit as well, so simple trees need no extra component.
class GraphicRaycaster : public Component {
public:
    ENGINE_COMPONENT(GraphicRaycaster)
    bool ignoreReversedGraphics = true;
};

// The nearest canvas at or above an object; null outside UI trees.
Canvas* FindCanvasInParents(const GameObject* go);
// The first active root canvas among the top-level objects (the main UI), else null.
Canvas* FirstRootCanvas();

}  // namespace engine
