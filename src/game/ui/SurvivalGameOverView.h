/*
 * Declares a game-over window that takes its skin handling from ModesPanelWindow and adds its own
 * buttons, texts and continue guard. The mediator reaches it through a weak reference and binds
 * the buttons once the view is registered.
 */
#pragma once
#include "game/ui/ModesShared.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The game-over window of the survival mode: score and game time, continue, again, home.
class SurvivalGameOverView : public ModesPanelWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.SurvivalGameOverView")

    engine::Button* continuePlay = nullptr;
    engine::Button* home = nullptr;
    engine::Button* again = nullptr;
    engine::Button* close = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* timeText = nullptr;

    void OnOpen() override;

    // Acts once per opening.
    void OnContinueClick();
    // Neither plays on nor goes home; it only closes the window.
    void OnCloseClick();
    void OnHomeClick();
    void OnAgainClick();
    bool ContinueUsed() const { return mContinueUsed; }

    static void RegisterType();

private:
    // True from the first continue click until the next OnOpen.
    bool mContinueUsed = false;
};

class SurvivalGameOverViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "SurvivalGameOverViewMediator";
    explicit SurvivalGameOverViewMediator(SurvivalGameOverView* view) : mvc::Mediator(NAME, view), mView(view) {}
    void OnRegister() override;

private:
    // Typed reference to the view, checked before the buttons are bound.
    engine::Weak<SurvivalGameOverView> mView;
};

}  // namespace Quendra::UI
