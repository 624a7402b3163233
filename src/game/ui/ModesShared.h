#pragma once
#include <vector>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include "frame/ui/UIWindowBase.h"

namespace Quendra::UI {

// A panel window of the older modes: its panel, texts and images follow the skin.
class ModesPanelWindow : public UIWindowBase {
public:
    void Awake() override;
    void SkinUpdate() override;
};

// What the lose windows of the older modes share.
namespace ModesShared {

// The skin of a panel window: the panel ("Panel") light or dark, its texts named "Title" and
// "Value" in the title colour, "Caption" in the caption colour, and the images with skin variants swapped.
void SkinPanel(engine::GameObject* root, const std::vector<engine::Image*>& images);

// The session's score ("N0") and its game time as hours, minutes and seconds.
void ShowScoreAndTime(engine::Text* score, engine::Text* time);
// Leaves a lost game for the home page: the game time counted, the game screen and the window closed,
// the home page opened, then the interstitial of the placement.
void LeaveToHome(UIWindowBase* window, bool animClose, const char* placement);
// The session plays on after its lose window; a board left without a pair and without additions
// ends the game again at once, so closing the window never leaves a board nobody can play.
void PlayOn();

}  // namespace ModesShared
}  // namespace Quendra::UI
