/*
 * Draws a bonus when the window opens, shows its icon and count, and grants it when the player
 * claims. A click on the double button just requests the advertisement; the doubling itself comes
 * back as a notification that the mediator passes to GetDoubleReward. That changes the pending
 * count, which ClaimHandler later hands to ItemManager before closing the window. The flags
 * mClaimed and mDoubled guard this sequence and are reset at each opening.
 */
#include "DailyBonusGetView.h"

#include "frame/ConstDefine.h"
#include "frame/CustomParam.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "profile/UserProxy.h"
#include "progression/DailyBonusManager.h"
#include "progression/ItemManager.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::DailyBonusManager;
using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;

namespace {

// Works on the UTF-8 bytes: each one-byte space becomes the two-byte no-break space, so "A B"
// grows from 3 bytes to 4. Running it again on the same text changes nothing, as no plain space is
// left.
void ReplaceSpaces(engine::Text* text) {
    if (!text) return;
    std::string out;
    for (char c : text->text) {
        if (c == ' ') out += "\xC2\xA0";  // no-break space: the title never breaks between its words
        else out += c;
    }
    text->SetText(out);
}

}  // namespace

void DailyBonusGetView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void DailyBonusGetView::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowDailybonus");
    mClaimed = false;
    mDoubled = false;
    // The draw is random at each opening, so its result is kept in mItemType and mItemNum; the
    // item shown and the item granted are then the same.
    const auto [type, count] = DailyBonusManager::Instance()->GetTodayDailyBonus();
    // GetDoubleReward hides this button, so a reopened window has to show it again.
    if (doubleClaim) doubleClaim->gameObject()->SetActive(true);
    mItemType = type;
    mItemNum = count;
    if (num) num->SetText("+" + std::to_string(mItemNum));
    if (itemImage) {
        // Hints and undos have a picture here; any other type clears the image.
        const char* sprite = type == ItemType::Hint ? "tex_hint_1.png" : type == ItemType::Undo ? "tex_undo_1.png" : nullptr;
        itemImage->SetSprite(sprite ? AssetLoader::LoadSprite(sprite, ParlowConst::Res::ATLAS_HOMEPAGE_W) : nullptr);
    }
    ReplaceSpaces(title);
}

void DailyBonusGetView::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    // Dropped first, so a refresh without an argument cannot leave an older action to run at
    // closing.
    mCloseCallback = nullptr;
    if (!args.empty())
        if (const auto* cb = std::any_cast<CloseCallback>(&args[0])) mCloseCallback = *cb;
}

void DailyBonusGetView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    UIHelper::ChangeImages(allImages);
}

// Leaves the count alone; doubling waits for UPDATE_DAILY_BONUS_DOUBLE.
void DailyBonusGetView::DoubleClickHandler() {
    if (mClaimed || mDoubled || !doubleClaim || !doubleClaim->gameObject()->activeInHierarchy()) return;
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds(DOUBLE_RV);
}

void DailyBonusGetView::GetDoubleReward() {
    // The same conditions are tested again because the bonus may have been claimed between the
    // request and the notification. They also make a repeated notification harmless to the count.
    if (mClaimed || mDoubled || !doubleClaim || !doubleClaim->gameObject()->activeInHierarchy()) return;
    mDoubled = true;
    // Only the pending amount changes, so 3 hints become 6 but reach the profile at the claim. The
    // pools hold at most 5 of an item, so the product fits 16 bits.
    mItemNum = static_cast<std::uint16_t>(mItemNum * 2);
    if (num) num->SetText("+" + std::to_string(mItemNum));
    doubleClaim->gameObject()->SetActive(false);
}

void DailyBonusGetView::ClaimHandler() {
    if (mClaimed) return;
    // Set before anything is granted, so a second click during the closing animation adds nothing.
    mClaimed = true;
    if (auto* facade = GameFacade::Instance())
        if (auto* user = facade->UserProxy()) user->SetLastGetDailyBonusTime(TimeTool::GetCurTimeStamp());
    ItemManager::Instance()->AddItem(mItemType, mItemNum);
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void DailyBonusGetView::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    CustomParam* p = CustomParam::Instance();
    const AnimationParam fade = p ? p->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
    // An empty curve leaves the tween on its default easing. The lambda captures by reference and
    // is called only within this function.
    auto eased = [&](tween::Tween t) {
        if (!fade.AnimationCurve.empty()) t.SetEase(fade.AnimationCurve);
    };
    if (uiRoot) eased(tween::DOScale(uiRoot->transform(), 0.0f, fade.Duration));
    if (bgMask) eased(tween::DOFade(bgMask, 0, fade.Duration));
    engine::Weak<DailyBonusGetView> weak(this);
    QuendraAPIExtension::FadeToChildren(gameObject(), 0, fade, [weak, animComplete, callBack, objs] {
        DailyBonusGetView* self = weak.get();
        if (!self) return;
        // Taken out and cleared before animComplete, so the action runs at most once per refresh
        // and still runs if closing ends the view's life.
        CloseCallback after = self->mCloseCallback;
        self->mCloseCallback = nullptr;
        if (animComplete) animComplete(self, callBack, objs);
        if (after) after();
    });
}

void DailyBonusGetView::RegisterType() {
    RegisterWindowType<DailyBonusGetView>()
        .Field("claim", &DailyBonusGetView::claim)
        .Field("doubleClaim", &DailyBonusGetView::doubleClaim)
        .Field("itemImage", &DailyBonusGetView::itemImage)
        .Field("num", &DailyBonusGetView::num)
        .Field("title", &DailyBonusGetView::title)
        .Field("desc", &DailyBonusGetView::desc);
    UIWindowRegistry::RegisterMediator<DailyBonusGetView, DailyBonusGetViewMediator>();
}

DailyBonusGetViewMediator::DailyBonusGetViewMediator(DailyBonusGetView* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> DailyBonusGetViewMediator::ListNotificationInterests() const {
    return {NotiName::UPDATE_DAILY_BONUS_DOUBLE};
}

// The notification carries no data that is read here; GetDoubleReward decides from the view's own
// state whether it still applies.
void DailyBonusGetViewMediator::HandleNotification(const mvc::Notification& note) {
    if (note.GetName() != NotiName::UPDATE_DAILY_BONUS_DOUBLE) return;
    if (DailyBonusGetView* v = mView.get()) v->GetDoubleReward();
}

void DailyBonusGetViewMediator::OnRegister() {
    DailyBonusGetView* view = mView.get();
    if (!view) return;
    BindClick(view, view->claim, &DailyBonusGetView::ClaimHandler);
    BindClick(view, view->doubleClaim, &DailyBonusGetView::DoubleClickHandler);
}

}  // namespace Quendra::UI
