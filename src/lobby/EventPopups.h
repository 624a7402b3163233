#pragma once
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// Announces the running event with its banner and countdown; start leads to the card map.
class EventStartView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.EventStartView")

    engine::Button* close = nullptr;
    engine::Button* startBtn = nullptr;
    engine::Text* title = nullptr;
    engine::Text* timerText = nullptr;
    engine::Text* desc1 = nullptr;
    engine::Image* endImage = nullptr;
    rx::Subscription mTimerDisposal;

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;
    void OnStartClick();
    void OnCloseClick();
    static void RegisterType();

private:
    bool mActed = false;
};

// Tells that an event ended with cards left locked; once it has closed the running event's start
// pop-up may follow.
class EventEndView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.EventEndView")

    engine::Button* okBtn = nullptr;
    engine::Text* desc1 = nullptr;
    engine::Text* desc2 = nullptr;
    engine::Image* endImage = nullptr;
    engine::Text* title = nullptr;

    void Awake() override;
    void OnOpen() override;
    // Arguments: [event name].
    void OnRefresh(const UIObjs& args) override;
    void SkinUpdate() override;
    void OnBackPressed() override { CloseAndFollow(); }
    void OnOkClick();
    static void RegisterType();

private:
    void CloseAndFollow();
    bool mActed = false;
};

// A started level: continue its saved game or start it again.
class EventConfirmView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.EventConfirmView")

    engine::Button* close = nullptr;
    engine::Button* goOn = nullptr;
    engine::Button* restart = nullptr;
    engine::Text* title = nullptr;

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;
    void OnCloseClick();
    void OnGoOnClick();
    void OnRestartClick();
    static void RegisterType();

private:
    bool mActed = false;
};

// A won event level: the card's picture zoomed onto the piece just won, under a turning light.
class EventGameWinView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.EventGameWinView")

    static constexpr float CARD_SIDE = 890;
    static constexpr float PIECE_SHOWN = 418;

    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Image* cardImage = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::Image* lightEffect = nullptr;
    engine::GridLayoutGroup* jigsawGroup = nullptr;
    engine::RectTransform* jigsawRect = nullptr;
    std::vector<engine::RectTransform*> gridList;
    engine::Image* bg = nullptr;
    tween::Sequence mSeq;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void SkinUpdate() override;
    // Leaving by the back key is leaving by continue.
    void OnBackPressed() override { OnContinueClick(); }
    void OnContinueClick();
    // Shows piece gridIndex of a card of rowCount pieces a side; an index outside the card shows the whole card.
    void CalJigsawShown(int gridIndex, int rowCount);
    static void RegisterType();

private:
    bool mActed = false;
    rx::Subscription mJigsawStep;
};

// A stuck event level: how far the score got, restart, revive after a rewarded advertisement, or close.
class EventGameLoseView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.EventGameLoseView")

    static constexpr const char* REVIVE_PLACEMENT = "lose_add_revive";

    engine::Button* restartBtn = nullptr;
    engine::Text* completedText = nullptr;
    engine::Text* completedSubText = nullptr;
    engine::Text* addNumText = nullptr;
    engine::Button* reviveBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::RectTransform* addSign = nullptr;
    engine::Text* title = nullptr;

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;
    void OnBackPressed() override { OnCloseClick(); }
    void OnRestartClick();
    void OnReviveClick();
    void OnCloseClick();
    static void RegisterType();

private:
    bool mActed = false;
};

// The mediators: each binds its window's buttons through the click stream with the click sound.
template <class View>
class EventPopupMediator : public mvc::Mediator {
public:
    explicit EventPopupMediator(View* view);
    void OnRegister() override;

private:
    engine::Weak<View> mView;
};

using EventStartViewMediator = EventPopupMediator<EventStartView>;
using EventEndViewMediator = EventPopupMediator<EventEndView>;
using EventConfirmViewMediator = EventPopupMediator<EventConfirmView>;
using EventGameWinViewMediator = EventPopupMediator<EventGameWinView>;
using EventGameLoseViewMediator = EventPopupMediator<EventGameLoseView>;

void RegisterEventPopupTypes();

}  // namespace Quendra::UI
