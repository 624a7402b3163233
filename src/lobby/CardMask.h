#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

namespace Quendra::UI {

// One level cell over an event card: its cover, selection border, lock and progress ring.
class CardMask : public engine::Component {
public:
    ENGINE_COMPONENT(CardMask)

    engine::Image* maskImage = nullptr;
    engine::Image* lightBorder = nullptr;
    engine::Image* lockIcon = nullptr;
    // The ring; its parent holds the ring and its track and is shown or hidden as a whole.
    engine::Image* progressBar = nullptr;

    std::int32_t Level() const { return mLevel; }

    // Cover shown and opaque, no selection.
    void Reset();
    void Resize(float wid, float hgt);
    // Binds the cell to a level and shows its state: won cells hide, started ones show their ring.
    void InitMask(std::int32_t level);
    // The cover of the level's difficulty, when its row and sprite exist.
    void SetMaskBg();
    void SetProgress(float prog);
    // Chooses this cell's level, clears every other highlight, then highlights itself.
    void SelectGrid();
    void UnSelectGrid();
    bool IsSelected() const;
    // Fades the cover to alpha over 0.7 s, then calls back.
    void Fade(float alpha, std::function<void()> callback);

    void Awake() override;
    static void RegisterType();

private:
    engine::GameObject* ProgressHolder() const;
    std::int32_t mLevel = -1;
};

}  // namespace Quendra::UI
