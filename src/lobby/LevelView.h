/*
 * Declares the event map window and the mediator that passes notifications to it. The window holds
 * its pager, card pages, buttons and texts as pointers that start out null, along with the timer
 * subscription and the completion sequence. The mediator keeps its own handle to the window as a
 * weak one, so the window has to be fetched and tested each time it is used.
 */
#pragma once
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "lobby/CardItem.h"
#include "lobby/PageView.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The card map of the running seasonal event: one page per card, a cell per level, play and the
// card-completion sequence.
class LevelView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.LevelView")

    static constexpr const char* FROM_WIN = "fromWin";
    // These windows are named by string, so this header needs none of their classes. The compiler
    // can't catch a mismatch: if a window is renamed, its name here must change too.
    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* SHOP_VIEW = "Quendra.UI.ShopView";
    static constexpr const char* CONFIRM_VIEW = "Quendra.UI.EventConfirmView";
    static constexpr const char* REWARD_VIEW = "Quendra.UI.CompleteCardRewardView";

    PageView* pageView = nullptr;
    std::vector<CardItem*> cardItems;
    engine::Text* playBtnText = nullptr;
    engine::Button* playBtn = nullptr;
    engine::Button* close = nullptr;
    engine::Button* shop = nullptr;
    engine::Text* progress = nullptr;
    engine::ParticleSystem* winEffect = nullptr;
    engine::Image* bg = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* timerText = nullptr;
    int mPageCount = 10;
    bool mIsInitLoopList = false;
    rx::Subscription mTimerDisposal;

    void OnOpen() override;
    void OnRefresh(const UIObjs& args) override;
    void SkinUpdate() override;
    // Back takes the same route as CloseLevelView, so anything that closing must do belongs there
    // and not here.
    void OnBackPressed() override { CloseLevelView(); }

    void CompleteCard();
    void UpdateProgressText(int curNum, int cardIndex);
    void CancelAllItemGridSelectState();
    void PlayBtnCallback();
    void CloseLevelView();
    void OnIndexChanged(int index);
    void UpdateCardMask();
    void PlayUnlockCorner();
    void UpdateEventTimer();
    void UpdatePlayBtnVisible();
    void DefaultSelectItem();
    void UpdateCurrentItem();
    void OnGetItemByIndex(CardItem* item, int pageIndex);
    void UpdateItemByIndex(CardItem* item, int pageIndex);
    void MoveListToIndex(int index, float animTime);
    void ContinueEvent();
    void RestartEvent();

    // The card page showing that card; null when the template has none.
    CardItem* CardPage(int cardIndex) const;
    // Asks the sequence itself, so there is no separate flag to set and clear as the sequence
    // starts, ends or is killed.
    bool CompletionRunning() const { return mCompleteSeq.IsActive(); }

    static void RegisterType();

private:
    // Builds the pages for the running event (again when another event has begun since).
    void BuildPages();
    // Tells which event the present pages were built for, so that a change of event can be noticed
    // and the pages built again.
    std::string mBuiltForEvent;
    tween::Sequence mCompleteSeq;
};

class LevelViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "LevelViewMediator";
    explicit LevelViewMediator(LevelView* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    engine::Weak<LevelView> mView;
};

}  // namespace Quendra::UI
