/*
 * Connects the game screen to the notification bus in both directions. Incoming notifications are
 * matched by name, their body is unpacked and checked, and one method of the view is called with
 * the result. Button clicks go the other way, from a subscription straight to the view's click
 * methods. The view is held weakly throughout, so a notification or click that arrives after it is
 * gone does nothing.
 */
#include "CoreGameViewMediator.h"

#include <cstdint>
#include <cstdio>

#include "frame/NotiName.h"
#include "frame/QuendraAPIExtension.h"
#include "game/GameRecords.h"

namespace Quendra::UI {

namespace {

// Returns true only when the body reads as a whole number. A missing body fails silently, while a
// body of another type also leaves a line on stderr, so a wrongly typed sender can be found.
bool IntBody(const mvc::Notification& note, std::int32_t& out) {
    if (mvc::BodyAsInt(note, out)) return true;
    if (note.HasBody()) std::fprintf(stderr, "CoreGameViewMediator: \"%s\" expects a whole number\n", note.GetName().c_str());
    return false;
}

}  // namespace

CoreGameViewMediator::CoreGameViewMediator(CoreGameView* view) : mvc::Mediator(NAME, view), mView(view) {}

// Keep this list in step with the branches of HandleNotification: a name listed here without a
// branch there falls through the chain and has no effect.
std::vector<std::string> CoreGameViewMediator::ListNotificationInterests() const {
    return {NotiName::UPDATE_SCROLL_STATE,       NotiName::RELAYOUT_MATRIX,
            NotiName::ADD_NEW_ROW,               NotiName::INIT_NEW_GAME,
            NotiName::UPDATE_SCORE_TEXT,         NotiName::PLAY_SCORE_ANIM,
            NotiName::ENABLE_GAME_ZONE_SCROLL,   NotiName::INIT_ROWS,
            NotiName::UPDATE_DIAGONAL_STAGE_STATE, NotiName::UPDATE_ITEM_INFO,
            NotiName::PLAY_ADD_BTN_ANIM,         NotiName::SCROLL_GAMEZONE_BOTTOM,
            NotiName::SET_GAME_BOTTOM_VISIBLE,   NotiName::RESET_SCORE_TEXT,
            NotiName::BREAK_RECORD,              NotiName::REFRESH_GAME_UI_WHEN_RESTART,
            NotiName::CHECK_HINT_GUIDE,          NotiName::UPDATE_MAX_SCORE};
}

void CoreGameViewMediator::HandleNotification(const mvc::Notification& note) {
    CoreGameView* view = mView.get();
    if (!view) return;
    const std::string& name = note.GetName();
    if (name == NotiName::UPDATE_SCROLL_STATE) {
        // Without a bool body this counts as true, which reruns the row-count rule instead of
        // holding the board still.
        view->UpdateScrollState(mvc::BodyOr<bool>(note, true));
    } else if (name == NotiName::RELAYOUT_MATRIX) {
        if (auto* row = mvc::BodyAs<engine::GameObject*>(note)) view->RelayoutMatrix(*row);
    } else if (name == NotiName::ADD_NEW_ROW) {
        std::int32_t n = 0;
        // Zero and negative counts are dropped here, whereas INIT_ROWS below passes on whatever
        // number it gets.
        if (IntBody(note, n) && n > 0) view->AddRows(n, false);
    } else if (name == NotiName::INIT_NEW_GAME) {
        view->InitGame();
    } else if (name == NotiName::UPDATE_SCORE_TEXT) {
        // The body picks the path: with a ScorePos the gain is shown and later handed back to the
        // model, without one the label is only refreshed.
        if (auto* gain = mvc::BodyAs<QuendraGame::ScorePos>(note))
            view->UpdateScore(*gain);
        else
            view->RefreshScoreText();
    } else if (name == NotiName::PLAY_SCORE_ANIM) {
        // A copy: the other receivers of this notification see the body as it was sent.
        if (auto* gain = mvc::BodyAs<QuendraGame::ScorePos>(note)) {
            QuendraGame::ScorePos copy = *gain;
            // The label appears below the point that was sent: a y of 2.0 becomes 1.4.
            copy.pos.y -= CoreGameView::SCORE_LABEL_DROP;
            view->PlayClearScoreAnim(copy.pos, copy.score);
        }
    } else if (name == NotiName::ENABLE_GAME_ZONE_SCROLL) {
        view->UpdateScrollStateAfterAddRows();
    } else if (name == NotiName::INIT_ROWS) {
        std::int32_t n = 0;
        if (IntBody(note, n)) view->InitRows(n);
    } else if (name == NotiName::UPDATE_DIAGONAL_STAGE_STATE) {
        view->UpdateStageState();
    } else if (name == NotiName::UPDATE_ITEM_INFO) {
        view->UpdateToolData();
    } else if (name == NotiName::PLAY_ADD_BTN_ANIM) {
        view->PlayAddBtnShowAnim();
    } else if (name == NotiName::SCROLL_GAMEZONE_BOTTOM) {
        view->ScrollBottom();
    } else if (name == NotiName::SET_GAME_BOTTOM_VISIBLE) {
        // There is no default here, so a missing or mistyped body leaves the bottom bar as it is.
        if (auto* on = mvc::BodyAs<bool>(note)) view->SetBottomVisible(*on);
    } else if (name == NotiName::RESET_SCORE_TEXT) {
        view->ResetScore();
    } else if (name == NotiName::BREAK_RECORD) {
        view->ShowBreakRecord();
    } else if (name == NotiName::REFRESH_GAME_UI_WHEN_RESTART) {
        view->HandleGameType();
    } else if (name == NotiName::CHECK_HINT_GUIDE) {
        view->TriggerHintGuide();
    } else if (name == NotiName::UPDATE_MAX_SCORE) {
        view->UpdateMaxScoreText();
    }
}

void CoreGameViewMediator::OnRegister() {
    CoreGameView* view = mView.get();
    if (!view) return;
    engine::Weak<CoreGameView> weak(view);
    // Takes the action as a member pointer so one lambda serves all four buttons. The subscription
    // is tied to the view's game object, and the weak pointer covers a click that comes once the
    // view is gone.
    auto bind = [&](engine::Button* button, void (CoreGameView::*action)()) {
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
            .Subscribe([weak, action](const engine::PointerEventData&) {
                if (CoreGameView* v = weak.get()) (v->*action)();
            })
            .AddTo(view->gameObject());
    };
    bind(view->addRows, &CoreGameView::OnAddRowsClick);
    bind(view->undo, &CoreGameView::OnUndoClick);
    bind(view->hint, &CoreGameView::OnHintClick);
    bind(view->pause, &CoreGameView::ClosePauseView);
}

}  // namespace Quendra::UI
