/*
 * Implements the five pop-ups of a timed event: its start, its end, the choice to continue or
 * restart a level, and the win and lose screens. They read the running event and current level
 * from EventActivityManager and move on by opening windows, sending notifications or raising game
 * events. In each, OnOpen clears mActed and the first accepted action sets it, so a second click
 * during the closing animation is ignored. EventPopupMediator binds each view's buttons to its
 * handlers, and RegisterEventPopupTypes registers views and mediators together.
 */
#include "EventPopups.h"

#include <cmath>
#include <limits>

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/PopupHelpers.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameEnums.h"
#include "game/GameManager.h"
#include "game/ui/CoreGameView.h"
#include "lobby/LevelView.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::CardMapManager;
using QuendraGame::EventActivityManager;

namespace {

using popup::CloseAnimated;
using popup::ImagesUnder;
using popup::PlaySound;
using popup::Profile;

// Skips unassigned graphics, so each SkinUpdate can list its texts without checking them.
void Tint(engine::Graphic* g, engine::Color c) {
    if (g) g->SetColor(c);
}

// The event's banner ("tex_<event>_end") on the image; hidden when there is none.
void ShowEndPicture(engine::Image* image, const std::string& eventName) {
    if (!image || !image->gameObject()) return;
    // Hidden first, so an empty name or a missing sprite cannot leave the banner of an earlier
    // event on screen.
    image->gameObject()->SetActive(false);
    if (eventName.empty()) return;
    if (auto sprite = AssetLoader::LoadSprite("tex_" + eventName + "_end")) {
        image->SetSprite(sprite);
        image->gameObject()->SetActive(true);
    }
}

}  // namespace

// ---- start pop-up

void EventStartView::Awake() { allImages = ImagesUnder(gameObject(), true); }

void EventStartView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowBanner();
    // Drops the countdown of an earlier opening. This happens before the event check, so the early
    // return below leaves no old timer running either.
    mTimerDisposal.Dispose();
    const auto& param = EventActivityManager::Instance()->CurEventParam();
    // With no running event there is nothing to announce, and the pop-up closes itself again.
    if (!param) {
        if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, false);
        return;
    }
    if (title) title->SetText(I18N::T(param->eventDisplayName));
    ShowEndPicture(endImage, param->eventName);
    const std::int64_t end = param->endTimestamp;
    // Written once at once, because the interval first fires only after a full period.
    if (timerText) timerText->SetText(TimeTool::GetTimerFromEventEnd(end));
    // The tick captures a weak text and a copy of the end time, not the window or param. It
    // therefore does nothing once the text is gone, and it keeps counting to the same end if the
    // current event changes.
    engine::Weak<engine::Text> text(timerText);
    mTimerDisposal = Interval(1, [text, end] {
        if (engine::Text* t = text.get()) t->SetText(TimeTool::GetTimerFromEventEnd(end));
    });
}

void EventStartView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    Tint(title, dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    Tint(desc1, dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    popup::TintCloseButton(close, dark);
    UIHelper::ChangeImages(allImages);
}

void EventStartView::OnStartClick() {
    if (mActed) return;
    mActed = true;
    if (auto* ui = UIManager::Instance()) {
        // The card map is opened and refreshed before this pop-up and the home page are closed.
        // The empty argument list marks an ordinary entry, in contrast to the FROM_WIN argument
        // the win pop-up passes.
        if (UIWindowBase* map = ui->OpenUIWindow(LevelView::kFullClassName, true)) map->Refresh({});
        ui->CloseUIWindow(this, true);
        ui->CloseUIWindow(std::string(LevelView::HOME_PAGE), false);
    }
}

void EventStartView::OnCloseClick() {
    if (mActed) return;
    mActed = true;
    CloseAnimated(this);
}

// ---- end pop-up

void EventEndView::Awake() { allImages = ImagesUnder(gameObject(), true); }

void EventEndView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
}

void EventEndView::OnRefresh(const UIObjs& args) {
    if (args.empty()) return;
    // The pointer form of any_cast yields null instead of throwing when the argument is not
    // exactly a std::string; a const char* would not match. The name then counts as empty and the
    // banner stays hidden. An empty argument list leaves the picture as it was.
    const auto* name = std::any_cast<std::string>(&args[0]);
    ShowEndPicture(endImage, name ? *name : std::string());
}

void EventEndView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    Tint(title, dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    for (engine::Text* t : {desc1, desc2}) Tint(t, dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    UIHelper::ChangeImages(allImages);
}

// Checks mActed but leaves setting it to CloseAndFollow, which would return at once if the flag
// were already set here.
void EventEndView::OnOkClick() {
    if (mActed) return;
    if (auto* user = Profile()) user->SetIsViewChrisEnd(true);
    CloseAndFollow();
}

void EventEndView::CloseAndFollow() {
    if (mActed) return;
    mActed = true;
    // The start pop-up is requested from the close callback, so it follows this window instead of
    // opening over it. The callback captures nothing and so does not depend on the window still
    // existing.
    CloseAnimated(this, [](UIWindowBase*, const UIObjs&) { EventActivityManager::Instance()->PopEventStartView(); });
}

// ---- confirm pop-up

void EventConfirmView::Awake() { allImages = ImagesUnder(gameObject(), true); }

void EventConfirmView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
}

void EventConfirmView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    Tint(title, dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    popup::TintCloseButton(close, dark);
    UIHelper::ChangeImages(allImages);
}

void EventConfirmView::OnCloseClick() {
    if (mActed) return;
    mActed = true;
    CloseAnimated(this);
}

void EventConfirmView::OnRestartClick() {
    if (mActed) return;
    mActed = true;
    CloseAnimated(this);
    // The notification goes out before the save, so changes its receivers make while it is sent
    // are in place when the progress is written.
    SendNotification(NotiName::RESTART_EVENT);
    EventActivityManager::Instance()->SaveEventProgData(false);
}

void EventConfirmView::OnGoOnClick() {
    if (mActed) return;
    mActed = true;
    CloseAnimated(this);
    // Continuing only notifies; unlike restarting, it saves nothing here.
    SendNotification(NotiName::CONTINUE_EVENT);
}

// ---- win pop-up

void EventGameWinView::Awake() { allImages = ImagesUnder(gameObject(), true); }

void EventGameWinView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
    PlaySound(ParlowConst::Res::SND_GAME_WIN);
    auto* events = EventActivityManager::Instance();
    auto* cards = CardMapManager::Instance();
    // Without a sprite for the current card the image keeps the picture it had.
    if (cardImage)
        if (auto sprite = UIHelper::GetEventCardImage(events->GetCardName(cards->CurCardIndex()))) cardImage->SetSprite(sprite);
    // A reopened window may still hold a running sequence; two of them would fight over the same
    // rotation.
    if (mSeq.IsActive()) mSeq.Kill();
    if (lightEffect) {
        tween::KillAll(lightEffect->rectTransform());
        mSeq = tween::Sequence::Create();
        // Two linear halves of 25 seconds make one turn in 50, with no change of speed at the
        // join. The loop count of -1 repeats it until OnClose kills it.
        mSeq.Append(tween::DOLocalRotateZ(lightEffect->rectTransform(), 180, 25).SetEase(tween::Ease::Linear))
            .Append(tween::DOLocalRotateZ(lightEffect->rectTransform(), 360, 25).SetEase(tween::Ease::Linear))
            .SetLoops(-1);
    }
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
    const auto side = cards->mapLevelDict.find(cards->CurCardIndex());
    // A card without an entry passes a side of 0, which CalJigsawShown answers with the whole
    // card.
    CalJigsawShown(cards->GetCardGridIndexByLevel(), side == cards->mapLevelDict.end() ? 0 : side->second);
    // The flag is set before the request, so a profile is asked only once, whatever the player
    // answers.
    if (auto* user = Profile(); user && !user->PopNoti()) {
        user->SetPopNoti(true);
        Parlow::Scripts::Native::NativeManager::Instance()->RequestNotificationPermissionOnAndroid13();
    }
}

// Sizes the grid for the card, then scales jigsawRect so that the chosen piece, or the whole card,
// appears PIECE_SHOWN wide. The whole card is set up at once; a single piece has to wait a frame,
// because its position is known only after the layout has run.
void EventGameWinView::CalJigsawShown(int gridIndex, int rowCount) {
    if (!jigsawGroup || !jigsawRect) return;
    // A piece outside the card (or no card) shows the whole card rather than a wrong piece.
    const bool valid = rowCount > 0 && gridIndex >= 0 && gridIndex < rowCount * rowCount &&
                       gridIndex < static_cast<int>(gridList.size()) && gridList[gridIndex];
    // A later call wins over the step an earlier one left for the next frame.
    mJigsawStep.Dispose();
    // Falls back to one column, so that a rowCount of 0 does not divide the cell size by zero.
    const int rows = rowCount > 0 ? rowCount : 1;
    jigsawGroup->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    jigsawGroup->constraintCount = rows;
    jigsawGroup->cellSize = {CARD_SIDE / rows, CARD_SIDE / rows};
    if (!valid) {
        jigsawRect->SetPivot({0.5f, 0.5f});
        jigsawRect->SetAnchoredPosition({0, 0});
        // 418 / 890 is about 0.47, which shrinks the full card to the width a single piece would
        // have.
        const float whole = PIECE_SHOWN / CARD_SIDE;
        jigsawRect->SetLocalScale({whole, whole, 1});
        return;
    }
    // With 3 pieces a side a cell is 890 / 3, about 296.7 wide, and s is about 1.41, so the piece
    // appears 418 wide. The same product comes out for any rowCount.
    const float s = rowCount * PIECE_SHOWN / CARD_SIDE;
    engine::Weak<EventGameWinView> weak(this);
    // Once the layout has placed the pieces.
    mJigsawStep = rx::TimerFrames(1).Subscribe([weak, gridIndex, s] {
            EventGameWinView* self = weak.get();
            if (!self || !self->jigsawRect) return;
            // The index was checked against gridList before the step was scheduled; only the view,
            // the rect and the piece are checked again here.
            engine::RectTransform* piece = self->gridList[gridIndex];
            if (!piece) return;
            const engine::Vector2 at = piece->anchoredPosition();
            // Makes the piece's position the pivot, so scaling and placing happen around it.
            // Positions run down from the card's top as negative y, while a pivot counts up from
            // the bottom, hence the + 1: a first piece at (148.3, -148.3) gives a pivot of about
            // (0.17, 0.83).
            self->jigsawRect->SetPivot({at.x / CARD_SIDE, at.y / CARD_SIDE + 1});
            self->jigsawRect->SetAnchoredPosition({0, 0});
            self->jigsawRect->SetLocalScale({s, s, 1});
        });
    mJigsawStep.AddTo(gameObject());
}

void EventGameWinView::OnClose() {
    UIWindowBase::OnClose();
    // The sequence loops endlessly, so it has to be stopped by hand when the window closes.
    if (mSeq.IsActive()) mSeq.Kill();
    mSeq = {};
    // The tween targets are absolute angles, so the next opening must start from 0 to make a full
    // first turn.
    if (lightEffect) lightEffect->rectTransform()->SetLocalEulerZ(0);
}

void EventGameWinView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    // Light mode uses a background of its own with white texts, while the other pop-ups here take
    // LIGHT_TITLE_COLOR for their titles.
    Tint(bg, dark ? ConstDefine::DARK_BG_COLOR : popup::kLightWinBg);
    Tint(title, dark ? ConstDefine::DARK_TITLE_COLOR : engine::Color::White());
    Tint(desc, dark ? ConstDefine::DARK_DESC_COLOR : engine::Color::White());
    UIHelper::ChangeImages(allImages);
}

void EventGameWinView::OnContinueClick() {
    if (mActed) return;
    mActed = true;
    auto* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseUIWindow(std::string(CoreGameView::kFullClassName), false);
    const auto& param = EventActivityManager::Instance()->CurEventParam();
    // The event may have run out while the level was being played. Then, or when no event is
    // current, the player goes to the home page instead of the card map.
    if (!param || TimeTool::IsOutEventEnd(param->endTimestamp)) {
        if (UIWindowBase* home = ui->OpenUIWindow(LevelView::HOME_PAGE, true)) home->Refresh({});
    } else if (UIWindowBase* map = ui->OpenUIWindow(LevelView::kFullClassName, true)) {
        map->Refresh({std::string(LevelView::FROM_WIN)});
    }
    ui->CloseUIWindow(this, true);
    // The game is reset only after its view has been closed and the next screen requested.
    QuendraGame::GameManager::Instance()->Reset();
}

// ---- lose pop-up

void EventGameLoseView::Awake() { allImages = ImagesUnder(gameObject(), false); }

void EventGameLoseView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
    PlaySound(ParlowConst::Res::SND_GAME_LOSE);
    auto* events = EventActivityManager::Instance();
    const auto* record = events->GetEventDataStruct(events->CurEventLevelId());
    // A missing record is passed on as a target of 0, which leaves that case to ReachedPercent.
    const int p = popup::ReachedPercent(QuendraGame::GameManager::Instance()->Score(), record ? record->targetScore : 0);
    if (completedText) completedText->SetText(popup::ReachedText(p));
}

void EventGameLoseView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    Tint(title, dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    Tint(completedText, dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    Tint(completedSubText, dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    UIHelper::ChangeImages(allImages);
}

void EventGameLoseView::OnRestartClick() {
    if (mActed) return;
    mActed = true;
    // The failed game is logged before GameAgain is sent, so the log call is made before anything
    // reacts to the restart.
    Parlow::Scripts::Log::GameLogManager::Instance()->SendFailedGameLog();
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(QuendraGame::GameType::Event)});
    CloseAnimated(this);
}

// mActed is set only when ShowRvAds reports success. After a refusal the buttons stay live, and
// the player can try again, restart or close.
void EventGameLoseView::OnReviveClick() {
    if (mActed) return;
    // The game revives and closes this pop-up when the advertisement pays out.
    if (Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds(REVIVE_PLACEMENT)) mActed = true;
}

void EventGameLoseView::OnCloseClick() {
    if (mActed) return;
    mActed = true;
    // Closing also asks for a new event game, just as restart does; only the failed-game log is
    // left out.
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(QuendraGame::GameType::Event)});
    CloseAnimated(this);
}

// ---- mediators and registration

template <class View>
EventPopupMediator<View>::EventPopupMediator(View* view)
    : mvc::Mediator(ShortClassName(View::kFullClassName) + "Mediator", view), mView(view) {}

// The if constexpr chain compiles just the branch of the given view, so each one can name buttons
// the other views lack. The final else belongs to EventGameLoseView, so a further view type needs
// a branch of its own before it.
template <class View>
void EventPopupMediator<View>::OnRegister() {
    View* v = mView.get();
    if (!v) return;
    if constexpr (std::is_same_v<View, EventStartView>) {
        BindClick(v, v->startBtn, &EventStartView::OnStartClick);
        BindClick(v, v->close, &EventStartView::OnCloseClick);
    } else if constexpr (std::is_same_v<View, EventEndView>) {
        BindClick(v, v->okBtn, &EventEndView::OnOkClick);
    } else if constexpr (std::is_same_v<View, EventConfirmView>) {
        BindClick(v, v->close, &EventConfirmView::OnCloseClick);
        BindClick(v, v->goOn, &EventConfirmView::OnGoOnClick);
        BindClick(v, v->restart, &EventConfirmView::OnRestartClick);
    } else if constexpr (std::is_same_v<View, EventGameWinView>) {
        BindClick(v, v->continueBtn, &EventGameWinView::OnContinueClick);
    } else {
        BindClick(v, v->restartBtn, &EventGameLoseView::OnRestartClick);
        BindClick(v, v->reviveBtn, &EventGameLoseView::OnReviveClick);
        BindClick(v, v->closeBtn, &EventGameLoseView::OnCloseClick);
    }
}

// The template's members are defined in this source file, so other files can link only to the
// views instantiated here. A new pop-up needs its own line.
template class EventPopupMediator<EventStartView>;
template class EventPopupMediator<EventEndView>;
template class EventPopupMediator<EventConfirmView>;
template class EventPopupMediator<EventGameWinView>;
template class EventPopupMediator<EventGameLoseView>;

// The field strings are written separately from the member pointers, so renaming a member does not
// change the name it is registered under.
void EventStartView::RegisterType() {
    RegisterWindowType<EventStartView>()
        .Field("close", &EventStartView::close)
        .Field("startBtn", &EventStartView::startBtn)
        .Field("title", &EventStartView::title)
        .Field("timerText", &EventStartView::timerText)
        .Field("desc1", &EventStartView::desc1)
        .Field("endImage", &EventStartView::endImage);
    UIWindowRegistry::RegisterMediator<EventStartView, EventStartViewMediator>();
}

void EventEndView::RegisterType() {
    RegisterWindowType<EventEndView>()
        .Field("okBtn", &EventEndView::okBtn)
        .Field("desc1", &EventEndView::desc1)
        .Field("desc2", &EventEndView::desc2)
        .Field("endImage", &EventEndView::endImage)
        .Field("title", &EventEndView::title);
    UIWindowRegistry::RegisterMediator<EventEndView, EventEndViewMediator>();
}

void EventConfirmView::RegisterType() {
    RegisterWindowType<EventConfirmView>()
        .Field("close", &EventConfirmView::close)
        .Field("goOn", &EventConfirmView::goOn)
        .Field("restart", &EventConfirmView::restart)
        .Field("title", &EventConfirmView::title);
    UIWindowRegistry::RegisterMediator<EventConfirmView, EventConfirmViewMediator>();
}

void EventGameWinView::RegisterType() {
    RegisterWindowType<EventGameWinView>()
        .Field("title", &EventGameWinView::title)
        .Field("desc", &EventGameWinView::desc)
        .Field("cardImage", &EventGameWinView::cardImage)
        .Field("continueBtn", &EventGameWinView::continueBtn)
        .Field("lightEffect", &EventGameWinView::lightEffect)
        .Field("jigsawGroup", &EventGameWinView::jigsawGroup)
        .Field("jigsawRect", &EventGameWinView::jigsawRect)
        .Field("gridList", &EventGameWinView::gridList)
        .Field("bg", &EventGameWinView::bg);
    // The mediator type is the header's alias for EventPopupMediator of this view, so registration
    // relies on the matching instantiation above.
    UIWindowRegistry::RegisterMediator<EventGameWinView, EventGameWinViewMediator>();
}

void EventGameLoseView::RegisterType() {
    RegisterWindowType<EventGameLoseView>()
        .Field("restartBtn", &EventGameLoseView::restartBtn)
        .Field("completedText", &EventGameLoseView::completedText)
        .Field("completedSubText", &EventGameLoseView::completedSubText)
        .Field("addNumText", &EventGameLoseView::addNumText)
        .Field("reviveBtn", &EventGameLoseView::reviveBtn)
        .Field("closeBtn", &EventGameLoseView::closeBtn)
        .Field("addSign", &EventGameLoseView::addSign)
        .Field("title", &EventGameLoseView::title);
    UIWindowRegistry::RegisterMediator<EventGameLoseView, EventGameLoseViewMediator>();
}

// The one call that registers all five windows with their mediators; a new pop-up has to be added
// here too.
void RegisterEventPopupTypes() {
    EventStartView::RegisterType();
    EventEndView::RegisterType();
    EventConfirmView::RegisterType();
    EventGameWinView::RegisterType();
    EventGameLoseView::RegisterType();
}

}  // namespace Quendra::UI
