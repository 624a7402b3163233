#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"

namespace engine {

class Canvas;

// Nine anchors of a box, used by text alignment and layout child alignment.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

// Anything drawn in a UI tree: a coloured rect that the renderer fills in its own way.
class Graphic : public Component {
public:
    Color color() const { return mColor; }
    void SetColor(Color c) { mColor = c; }
    void SetAlpha(float a) { mColor.a = a; }

    // Whether the pointer hits it (and so blocks what lies below).
    bool raycastTarget = true;

    // An extra alpha factor owned by the engine's own components (a toggle's checkmark), apart from the colour.
    float rendererAlpha() const { return mRendererAlpha; }
    void SetRendererAlpha(float a) { mRendererAlpha = a; }

    // Colour alpha times the renderer alpha times every canvas group alpha above it.
    float EffectiveAlpha() const;
    // The canvas it is drawn by; null when it is not in a UI tree (and then not drawn).
    Canvas* canvas() const;
    RectTransform* rectTransform() const { return transform(); }

    // The size this graphic would like in a layout (sprite size, text extent); 0 when it has no opinion.
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }

    // Whether a point in world units lies on it (inside its rect); masks and groups are checked by the caller.
    bool ContainsWorldPoint(Vector2 world) const;

private:
    Color mColor = Color::White();
    float mRendererAlpha = 1;
};

}  // namespace engine
