#pragma once
#include "platform/engine/Object.h"

namespace engine {

// What a camera shows: the world rectangle centred on `center`, 2 * orthographicSize high, as wide as
// the screen's aspect makes it.
struct View {
    Vector2 center;
    float orthographicSize = 9.6f;
};

// An orthographic camera at its object's world position.
class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    // Half the height of the view in world units; 9.6 shows a 1920-high canvas exactly.
    float orthographicSize = 9.6f;
    bool orthographic = true;
    float depth = 0;
    Color backgroundColor{0, 0, 0, 1};

    // The enabled camera of an object tagged "MainCamera", else the first enabled camera; null without one.
    static Camera* main();

    View view() const;
    Vector2 ScreenToWorldPoint(Vector2 screenPx) const;
    Vector2 WorldToScreenPoint(Vector2 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

// Screen pixels (origin bottom-left) <-> world units through a view, for the current engine's screen.
Vector2 ScreenToWorld(const View& view, Vector2 screenPx);
Vector2 WorldToScreen(const View& view, Vector2 world);

}  // namespace engine
