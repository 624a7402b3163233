#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace Quendra {

// The frame counter in the top-left corner; a tap on the corner opens or closes the developer console,
// whose text shows in the panel below it.
class FPS : public engine::Component {
public:
    ENGINE_COMPONENT(FPS)

    static constexpr float SMOOTHING = 0.1f;

    struct TextStyle {
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        int fontSize = 35;
        engine::Color color{0, 1, 0, 1};
    };

    // The smoothed frame time in seconds; 0 until the first frame.
    float deltaTime = 0;
    TextStyle mStyle;

    engine::Text* label = nullptr;
    engine::Button* toggle = nullptr;
    engine::GameObject* console = nullptr;
    engine::Text* consoleText = nullptr;

    void Awake() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

    // One frame of dt seconds into the smoothed time.
    void Sample(double frameTime);
    // "   FPS: N", N the rounded rate; 0 until there is a frame time above 0.
    std::string Reading() const;

    static void RegisterType();

private:
    void ShowConsole();
    std::uint64_t mShownRevision = ~std::uint64_t{0};
};

}  // namespace Quendra
