#pragma once
// The daily challenge's pop-ups: continue or restart a started date, the end of a date's game (won,
// lost) and the month's trophy.
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// Continue or restart a date already started. Each button acts once per opening.
class CalendarConfirmView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarConfirmView")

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
    bool Act();
    bool mActed = false;
};

// A date won: continue flies its crown in the calendar. The back key does what continue does.
class CalendarGameWinView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarGameWinView")

    engine::Image* bg = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::GameObject* lightBg = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::Image* lightEffect = nullptr;
    tween::Sequence mSeq;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnBackPressed() override { OnContinueClick(); }
    void SkinUpdate() override;
    // Once per opening.
    void OnContinueClick();

    static void RegisterType();

private:
    bool mContinued = false;
};

// A date lost: restart or close start it again, revive asks for a rewarded advertisement.
class CalendarGameLoseView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarGameLoseView")

    engine::Text* title = nullptr;
    engine::Button* restartBtn = nullptr;
    engine::Text* completedText = nullptr;
    engine::Text* addNumText = nullptr;
    engine::Button* reviveBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Text* subText = nullptr;
    engine::RectTransform* addSign = nullptr;

    void Awake() override;
    void OnOpen() override;
    void OnBackPressed() override { OnCloseClick(); }
    void SkinUpdate() override;
    void OnRestartClick();
    void OnReviveClick();
    void OnCloseClick();


    static void RegisterType();

private:
    bool Act();
    bool mActed = false;
};

// The month's trophy, when every day of it is won. The back key does nothing.
class CalendarTrophyGetView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarTrophyGetView")

    engine::Image* trophyImage = nullptr;
    engine::Button* collectBtn = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Image* bg = nullptr;

    void Awake() override;
    void OnOpen() override;
    void OnBackPressed() override {}
    void SkinUpdate() override;
    // Once per opening; refreshes the calendar that is open rather than opening a second one.
    void OnCollectClick();

    static void RegisterType();

private:
    bool mCollected = false;
};

// Each pop-up's mediator binds its buttons through the click stream with the click sound.
template <class View>
class CalendarPopupMediator : public mvc::Mediator {
public:
    explicit CalendarPopupMediator(View* view) : mvc::Mediator(std::string(ShortClassName(View::kFullClassName)) + "Mediator", view), mView(view) {}
    void OnRegister() override;

private:
    engine::Weak<View> mView;
};

using CalendarConfirmViewMediator = CalendarPopupMediator<CalendarConfirmView>;
using CalendarGameWinViewMediator = CalendarPopupMediator<CalendarGameWinView>;
using CalendarGameLoseViewMediator = CalendarPopupMediator<CalendarGameLoseView>;
using CalendarTrophyGetViewMediator = CalendarPopupMediator<CalendarTrophyGetView>;

}  // namespace Quendra::UI
