/*
 * Shows the running event as pages, one per card, lets the player start or resume a level, and
 * plays the celebration for a finished card. CardMapManager supplies the cards and the current
 * one, while EventActivityManager holds the chosen level, the level records and the completion
 * state. OnOpen builds the pages when needed, then OnRefresh places the pager, its argument
 * telling a plain opening from a return after a win. Page changes come back through
 * OnIndexChanged, which redraws the progress, the button text and the card. The mediator turns
 * clicks and notifications into calls on the view.
 */
#include "LevelView.h"

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/CustomParam.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameEnums.h"
#include "game/GameManager.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::CardMapManager;
using QuendraGame::EventActivityManager;

namespace {

// Null, or a component without an object, is simply skipped, so optional template fields can be
// passed as they are.
void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

int CurCard() { return CardMapManager::Instance()->CurCardIndex(); }

// The first level and the cell count of a card; false when the card is not in the map.
bool CardRange(int card, int& first, int& count) {
    auto* cards = CardMapManager::Instance();
    auto it = cards->mapStartLevel.find(card);
    // On failure first and count keep the caller's values, so they mean nothing unless the result
    // is true.
    if (it == cards->mapStartLevel.end()) return false;
    first = it->second;
    count = cards->GetCardGridNum(card);
    return true;
}

}  // namespace

// Matches the item's own index, not its place in the list, so the order of cardItems does not
// matter. BuildPages searches this way before InitCard has run, so the items must carry their
// indices by then.
CardItem* LevelView::CardPage(int cardIndex) const {
    for (CardItem* item : cardItems)
        if (item && item->index == cardIndex) return item;
    return nullptr;
}

void LevelView::BuildPages() {
    const auto& param = EventActivityManager::Instance()->CurEventParam();
    // Remembered so that OnOpen can tell when a different event is running and the pages are out
    // of date.
    mBuiltForEvent = param ? param->eventName : std::string();
    if (pageView) {
        engine::Weak<LevelView> weak(this);
        // Assigned before InitPageView and PageTo, so that page changes they report reach
        // OnIndexChanged. The pager keeps this callback, hence the weak reference.
        pageView->OnPageChanged = [weak](int index) {
            if (LevelView* self = weak.get()) self->OnIndexChanged(index);
        };
        pageView->InitPageView();
    }
    // OnIndexChanged turns away indices at or above mPageCount, so the count and the cards have to
    // be ready before PageTo below.
    mPageCount = CardMapManager::Instance()->GetMapCount();
    for (int i = 0; i < mPageCount; ++i) OnGetItemByIndex(CardPage(i), i);
    mIsInitLoopList = true;
    if (pageView) {
        // No real page has index -1, so the PageTo that follows starts from a different index even
        // when the current card is 0.
        pageView->currentPageIndex = -1;
        pageView->PageTo(CurCard(), 0.02f);
    }
    UpdateCurrentItem();
}

void LevelView::OnOpen() {
    const auto& param = EventActivityManager::Instance()->CurEventParam();
    // Pages are kept from one opening to the next and rebuilt only the first time or when the
    // event's name has changed. Without event parameters, pages already built stay as they are.
    if (!mIsInitLoopList || (param && param->eventName != mBuiltForEvent)) BuildPages();
    UIWindowBase::OnOpen();
}

// A null item or a page missing from the map is left as it is.
void LevelView::OnGetItemByIndex(CardItem* item, int pageIndex) {
    if (!item) return;
    auto* cards = CardMapManager::Instance();
    auto it = cards->mapLevelDict.find(pageIndex);
    if (it == cards->mapLevelDict.end()) return;
    item->InitCard(it->second, pageIndex);
    UpdatePlayBtnVisible();
}

// Fills the given page and then redraws the current card, which may be a different page.
void LevelView::UpdateItemByIndex(CardItem* item, int pageIndex) {
    OnGetItemByIndex(item, pageIndex);
    UpdateCurrentItem();
}

void LevelView::UpdateCurrentItem() {
    if (CardItem* item = CardPage(CurCard())) item->UpdateItemDirect();
}

void LevelView::OnRefresh(const UIObjs& args) {
    auto* events = EventActivityManager::Instance();
    const auto& param = events->CurEventParam();
    if (titleText && param) titleText->SetText(I18N::T(param->eventDisplayName));
    // Cards won in an earlier run (the game was killed mid-sequence) are the player's now.
    events->SettleCompletedCards();
    const std::string* arg = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    // There are three cases. No arguments sends the pager to the current card, FROM_WIN replays
    // the unlock on the card just played, and any other argument leaves the pager alone. The
    // timer, the button and the default selection are renewed in each case.
    if (args.empty()) {
        if (mIsInitLoopList) {
            if (pageView) pageView->PageTo(CurCard(), 0.02f);
            UpdateCurrentItem();
        }
        UpdateProgressText(-1, -1);
    } else if (arg && *arg == FROM_WIN) {
        // PlayUnlockCorner works on the pager's page, so the pager is first sent to the card the
        // level belongs to.
        UpdateCardMask();
        PlayUnlockCorner();
    }
    UpdateEventTimer();
    UpdatePlayBtnVisible();
    // Not tied to the window: it runs even when the map is closed at once.
    rx::Timer(0.15).Subscribe([weak = engine::Weak<LevelView>(this)] {
        // The 0.15 s wait is longer than the 0.02 s page moves above, so the selection comes after
        // them.
        if (LevelView* self = weak.get()) self->DefaultSelectItem();
    });
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
}

void LevelView::UpdateCardMask() {
    // The card noted on entering the level is used rather than CurCard(), which may have moved on
    // to the next card through the win.
    const int card = QuendraGame::GameManager::Instance()->cardIndexWhenEnterLevel;
    if (pageView) pageView->PageTo(card, 0.02f);
    if (CardItem* item = CardPage(card)) item->UpdateItemDirect();
}

void LevelView::PlayUnlockCorner() {
    // Without a pager the current card stands in.
    const int page = pageView ? pageView->currentPageIndex : CurCard();
    if (CardItem* item = CardPage(page)) item->PlayUnlockMask();
}

void LevelView::OnIndexChanged(int index) {
    if (index < 0 || index >= mPageCount || !CardPage(index)) return;
    // The text and the progress are reset first, because a visit to a card that is still ahead
    // changes the one and hides the other.
    if (playBtnText) playBtnText->SetText(I18N::T("UI_DAILY_PLAY"));
    SetShown(progress, true);
    const int current = CurCard();
    const int cells = CardMapManager::Instance()->GetCardGridNum(index);
    // With card 2 current and nine cells on each card, page 1 reads 9/9, page 2 counts the levels
    // won so far, and page 3 hides the progress and asks for the previous card to be played.
    if (index < current) {
        UpdateProgressText(cells, index);
    } else if (index == current) {
        UpdateProgressText(-1, -1);
    } else {
        UpdateProgressText(0, index);
        SetShown(progress, false);
        if (playBtnText) playBtnText->SetText(I18N::T("UI_EVENT_PLAY_PREVIOUS"));
    }
    UpdateItemByIndex(CardPage(index), index);
}

// Negative arguments are placeholders: the card becomes the current one and the number becomes its
// count of completed levels. The card is settled first because the count is looked up by it. With
// 4 of 9 levels won, (-1, -1) writes 4/9.
void LevelView::UpdateProgressText(int curNum, int cardIndex) {
    if (cardIndex < 0) cardIndex = CurCard();
    if (curNum < 0) curNum = EventActivityManager::Instance()->GetCompletedNumByCardIndex(cardIndex);
    if (progress)
        progress->SetText(std::to_string(curNum) + "/" +
                          std::to_string(CardMapManager::Instance()->GetCardGridNum(cardIndex)));
}

// Goes through the cards on all pages, since the selected cell may be on one that is not in view.
void LevelView::CancelAllItemGridSelectState() {
    for (CardItem* item : cardItems)
        if (item) item->CancelSelectGrids();
}

void LevelView::UpdatePlayBtnVisible() { SetShown(playBtn, !EventActivityManager::Instance()->IsAllCompleted()); }

// Offers the level to the cards in turn and stops at the first that accepts it, so no more than
// one card takes the selection.
void LevelView::DefaultSelectItem() {
    const int level = EventActivityManager::Instance()->GetNextUnlockLevel();
    for (CardItem* item : cardItems)
        if (item && item->DefaultSelect(level)) return;
}

void LevelView::PlayBtnCallback() {
    // A press during the celebration is ignored, so the window cannot leave for a game in the
    // middle of the sequence.
    if (mCompleteSeq.IsActive()) return;
    const int current = CurCard();
    // On another page the button only brings the current card back; it takes a second press to
    // play.
    if (pageView && pageView->currentPageIndex != current) {
        pageView->PageTo(current, 0.3f);
        return;
    }
    auto* events = EventActivityManager::Instance();
    // Before the default selection, or a level of another card: the next level to win.
    int first = 0, count = 0;
    const int chosen = events->CurEventLevelId();
    // A card's levels run from first to first + count - 1. With first 10 and count 9, a chosen
    // level 18 is kept, while 19, or the -1 that CloseLevelView leaves behind, is replaced by the
    // next level to win.
    if (!CardRange(current, first, count) || chosen < first || chosen >= first + count)
        events->SetCurEventLevelId(events->GetNextUnlockLevel());
    QuendraGame::EventActivityDataStruct* record = events->GenerateEventLevelData();
    // The chosen cell may already be won. The choice then moves to the next level, and the record
    // has to be fetched again because the one in hand belongs to the old level.
    if (record && record->isCompleted) {
        events->SetCurEventLevelId(events->GetNextUnlockLevel());
        record = events->GenerateEventLevelData();
    }
    if (!record) return;
    // A score in the record means the level was begun earlier, so the confirm window opens instead
    // of the game. ContinueEvent then runs when CONTINUE_EVENT or RESTART_EVENT reaches the
    // mediator.
    if (record->earnScore != 0) {
        if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(CONFIRM_VIEW, true);
        return;
    }
    ContinueEvent();
}

// The start event carries the game type but no level, so the level id must already be set in
// EventActivityManager.
void LevelView::ContinueEvent() {
    EventManager::Send(GameEvents::DiagonalGameStart(static_cast<int>(QuendraGame::GameType::Event)));
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void LevelView::RestartEvent() {
    auto* events = EventActivityManager::Instance();
    // A missing record, or one with no score, has nothing to reset; the game starts either way.
    if (auto* record = events->GetEventDataStruct(events->CurEventLevelId()); record && record->earnScore > 0)
        record->Reset();
    ContinueEvent();
}

void LevelView::CloseLevelView() {
    if (pageView) pageView->PageTo(CurCard(), 0.02f);
    // The home page is opened from the close callback, so it comes up once this window has
    // finished closing.
    if (auto* ui = UIManager::Instance())
        ui->CloseUIWindow(this, true, [](UIWindowBase*, const UIObjs&) {
            if (auto* mgr = UIManager::Instance())
                if (UIWindowBase* home = mgr->OpenUIWindow(HOME_PAGE, true)) home->Refresh({});
        });
    // No card holds level -1, so unless a cell is selected on the next visit, PlayBtnCallback
    // falls back to the next level to win.
    EventActivityManager::Instance()->SetCurEventLevelId(-1);
}

void LevelView::MoveListToIndex(int index, float animTime) {
    if (pageView) pageView->PageTo(index, animTime);
}

void LevelView::UpdateEventTimer() {
    // Dropped before the checks, so an event that has ended, or is missing, leaves no old
    // countdown running.
    mTimerDisposal.Dispose();
    const auto& param = EventActivityManager::Instance()->CurEventParam();
    if (!param || TimeTool::IsOutEventEnd(param->endTimestamp)) return;
    const std::int64_t end = param->endTimestamp;
    if (timerText) timerText->SetText(TimeTool::GetTimerFromEventEnd(end));
    // The tick needs only the text and the end time, so it holds the text weakly and leaves the
    // view out.
    engine::Weak<engine::Text> text(timerText);
    mTimerDisposal = Interval(1, [text, end] {
        if (engine::Text* t = text.get()) t->SetText(TimeTool::GetTimerFromEventEnd(end));
    });
}

void LevelView::CompleteCard() {
    auto* ui = UIManager::Instance();
    if (mCompleteSeq.IsActive() || !ui) return;
    // From here touch is locked, and each way out has to release it: the return for a missing page
    // just below, and the sequence's last callback.
    ui->LockTouch();
    if (winEffect) winEffect->Stop(true);
    const int card = QuendraGame::GameManager::Instance()->cardIndexWhenEnterLevel;
    CardItem* page = CardPage(card);
    if (!page) {
        ui->UnlockTouch();
        return;
    }
    // Unlocked and rewarded before anything is shown, so a kill now loses nothing.
    auto* events = EventActivityManager::Instance();
    events->SettleCompletedCards();
    CustomParam* custom = CustomParam::Instance();
    // As with the home page's fades, built-in values stand in when there is no CustomParam
    // instance.
    const AnimationParam zoom = custom ? custom->postCardZoomInParam : CustomParam::DefaultPostCardZoomInParam();
    engine::Weak<LevelView> weak(this);
    tween::Tween up = tween::DOScale(page->transform(), engine::Vector3{1.1f, 1.1f, 0.6f}, 1.0f);
    if (!zoom.AnimationCurve.empty()) up.SetEase(zoom.AnimationCurve);
    // The sound and effect come at 0 s, the card grows from 0.2 to 1.2 s and shrinks back by 1.5
    // s, and the reward follows after a further 5 s, at 6.5 s. Changing one step shifts those
    // after it, and with them the moment touch is released.
    mCompleteSeq = tween::Sequence::Create();
    mCompleteSeq
        .AppendCallback([weak] {
            LevelView* self = weak.get();
            if (!self) return;
            if (auto* facade = GameFacade::Instance())
                facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GAME_WIN));
            if (self->winEffect) {
                SetShown(self->winEffect, true);
                self->winEffect->Play();
            }
        })
        .AppendInterval(0.2f)
        .Append(up)
        .Append(tween::DOScale(page->transform(), engine::Vector3{1, 1, 1}, 0.3f).SetEase(tween::Ease::Linear))
        .AppendInterval(5.0f)
        .AppendCallback([weak, card] {
            // Nothing in this callback needs the view itself, so the log, the unlock, the award
            // mark and the release of touch also happen when the window is already gone. Only
            // onClosed asks for it.
            auto* events = EventActivityManager::Instance();
            const auto& param = events->CurEventParam();
            const std::string eventName = param ? param->eventName : std::string();
            // The log counts cards from 1, so index 0 goes out as 1.
            Parlow::Scripts::Log::GameLogManager::Instance()->SendEventCompleteLog(CurCard() + 1, eventName);
            // The celebrated card by its own index (settled already; this only writes it again).
            events->UnlockCard(events->GetCardName(card));
            if (auto* facade = GameFacade::Instance())
                if (auto* user = facade->UserProxy()) user->SetHasNewAward(true);
            // Released before the reward window opens, so that the window can take the player's
            // touches.
            if (auto* mgr = UIManager::Instance()) mgr->UnlockTouch();
            // Must come before the reward closes, because onClosed reads CurCard() to choose the
            // page to show.
            CardMapManager::Instance()->UpdateCardMapIndex();
            // Spelled out as std::function<void()> because it travels as a std::any, and any_cast
            // matches the exact type; a bare lambda would arrive as a type the receiver cannot
            // name.
            std::function<void()> onClosed = [weak] {
                LevelView* self = weak.get();
                if (!self) return;
                SetShown(self->winEffect, false);
                if (CurCard() <= 2 && self->pageView) self->pageView->PageTo(CurCard(), 0.8f);
                self->UpdatePlayBtnVisible();
            };
            if (auto* mgr = UIManager::Instance())
                if (UIWindowBase* reward = mgr->OpenUIWindow(REWARD_VIEW, true)) reward->Refresh({onClosed});
        });
}

void LevelView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (close)
        if (auto* img = close->GetComponent<engine::Image>()) {
            // If the sprite does not load, the button keeps its old one, but the tint and native
            // size are still applied.
            if (auto s = AssetLoader::LoadSprite(dark ? "tex_event_back_d" : "tex_shop_back")) img->SetSprite(s);
            img->SetColor(dark ? engine::Color::White() : engine::Color(0, 0, 0, 1));
            img->SetNativeSize();
        }
    if (bg) bg->SetColor(dark ? ConstDefine::DARK_BG_COLOR : ConstDefine::LIGHT_BG_COLOR);
    const engine::Color desc = dark ? ConstDefine::DARK_DESC_COLOR : engine::Color(0, 0, 0, 1);
    if (timerText) timerText->SetColor(desc);
    if (progress) progress->SetColor(desc);
    if (titleText) titleText->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    // Taken now: cells come and go through the pool, so a list made earlier could name gone images.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    // This pass runs after the explicit colours, the reverse of HomePageUI, so for images in the
    // list ChangeImages has the last word.
    UIHelper::ChangeImages(allImages);
}

// Templates fill the members by these strings, so both sides must agree. Entries of cardItems may
// be null, which is why each loop over the list tests them.
void LevelView::RegisterType() {
    RegisterWindowType<LevelView>()
        .Field("pageView", &LevelView::pageView)
        .Field("cardItems", &LevelView::cardItems)
        .Field("playBtnText", &LevelView::playBtnText)
        .Field("playBtn", &LevelView::playBtn)
        .Field("close", &LevelView::close)
        .Field("shop", &LevelView::shop)
        .Field("progress", &LevelView::progress)
        .Field("winEffect", &LevelView::winEffect)
        .Field("bg", &LevelView::bg)
        .Field("titleText", &LevelView::titleText)
        .Field("timerText", &LevelView::timerText);
    UIWindowRegistry::RegisterMediator<LevelView, LevelViewMediator>();
}

LevelViewMediator::LevelViewMediator(LevelView* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> LevelViewMediator::ListNotificationInterests() const {
    return {NotiName::COMPLETE_CARD, NotiName::UPDATE_CARD_PROGRESS, NotiName::CANCEL_OTHER_SELECT,
            NotiName::CONTINUE_EVENT, NotiName::RESTART_EVENT, NotiName::JUST_RECEIVE_BY_CHAP_REWARD};
}

// The weak reference drops notifications that arrive after the window is gone. Names without a
// branch pass through with no effect.
void LevelViewMediator::HandleNotification(const mvc::Notification& note) {
    LevelView* view = mView.get();
    if (!view) return;
    const std::string& name = note.GetName();
    if (name == NotiName::COMPLETE_CARD) view->CompleteCard();
    else if (name == NotiName::UPDATE_CARD_PROGRESS) view->UpdateProgressText(-1, -1);
    else if (name == NotiName::CANCEL_OTHER_SELECT) view->CancelAllItemGridSelectState();
    else if (name == NotiName::CONTINUE_EVENT) view->ContinueEvent();
    else if (name == NotiName::RESTART_EVENT) view->RestartEvent();
}

void LevelViewMediator::OnRegister() {
    LevelView* view = mView.get();
    if (!view) return;
    engine::Weak<LevelView> weak(view);
    // The click handler copies the weak reference and the method pointer, because these locals are
    // gone by the time a click arrives. AddTo ties each subscription to the window's object, so it
    // ends together with it.
    auto bind = [&](engine::Button* button, void (LevelView::*action)()) {
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
            .Subscribe([weak, action](const engine::PointerEventData&) {
                if (LevelView* v = weak.get()) (v->*action)();
            })
            .AddTo(view->gameObject());
    };
    bind(view->close, &LevelView::CloseLevelView);
    bind(view->playBtn, &LevelView::PlayBtnCallback);
    // Wired apart from bind because opening the shop needs no view; the map stays open behind it.
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->shop)
        .Subscribe([](const engine::PointerEventData&) {
            if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(LevelView::SHOP_VIEW, true);
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
