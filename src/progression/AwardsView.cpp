/*
 * Builds the awards gallery, with one page of monthly trophy tiles and one of unlocked event
 * cards, switched by two toggles. Each opening refills both pages the same way: NextTile hands out
 * kept tiles before it takes new ones from the pool, a running count says how many are in use, and
 * HideRest hides the surplus. The trophy count outlives the pass, because the end of the enter
 * animation uses it to make unfinished trophies faint again. The mediator connects the close
 * button and the toggles to the view's handlers.
 */
#include "AwardsView.h"

#include <algorithm>

#include "events/CalendarChallengeManager.h"
#include "events/ChrisManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/PageWindow.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "platform/engine/TypeRegistry.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

namespace {

// Scales 0-255 channels to the 0-1 floats of engine::Color, fully opaque, so 120 becomes about
// 0.47. Dividing by a float matters, as integer division would turn every channel below 255 into
// 0.
engine::Color Rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

// The next tile of a pass: a kept one first, else a new one from the template's pool, appended.
template <class Tile>
Tile* NextTile(std::vector<Tile*>& kept, std::size_t used, const char* templatePath, engine::RectTransform* content) {
    // The number of tiles already handed out is also the index of the next one. With 5 kept tiles,
    // calls with used from 0 to 4 reuse them and used = 5 goes to the pool, as does an index whose
    // entry is null.
    Tile* tile = used < kept.size() ? kept[used] : nullptr;
    if (!tile) {
        auto* pools = Pool::PoolManager::Instance();
        engine::GameObject* go = pools ? pools->Take(templatePath) : nullptr;
        tile = go ? go->GetComponent<Tile>() : nullptr;
        if (!tile) return nullptr;
        // A null entry is refilled in place and only a tile past the end is appended, so a tile's
        // index stays equal to its rank in the pass.
        if (used < kept.size()) kept[used] = tile;
        else kept.push_back(tile);
    }
    engine::GameObject* go = tile->gameObject();
    if (content) go->SetParent(content->gameObject());
    go->SetActive(true);
    // Local values are relative to the parent, so they are reset only after the tile has been put
    // under the content object.
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    return tile;
}

// Tiles beyond this pass's count stay in the list but out of sight.
template <class Tile>
void HideRest(std::vector<Tile*>& kept, std::size_t used) {
    // With 12 kept tiles and 10 used, this hides indexes 10 and 11. They are not returned to the
    // pool, so a later, longer pass can show them again through NextTile.
    for (std::size_t i = used; i < kept.size(); ++i)
        if (kept[i]) kept[i]->gameObject()->SetActive(false);
}

}  // namespace

// ---- tiles

void AwardsItemCup::SetItemData(int year, int month, int crownNum, int daysOfMonth) {
    if (cup) {
        // The trophy depends on the month alone, so October of every year asks for tex_trophy_10.
        // If the sprite does not load, the picture already on the tile stays.
        if (auto sprite = AssetLoader::LoadSprite("tex_trophy_" + std::to_string(month), ParlowConst::Res::ATLAS_TROPHY)) cup->SetSprite(sprite);
        // The alpha is stored as well as applied so that RestoreCupAlpha can set it again later.
        // 30 days won out of 31 gives 0.25, and 31 out of 31 gives 1.
        mCupAlpha = crownNum < daysOfMonth ? 0.25f : 1.0f;
        cup->SetAlpha(mCupAlpha);
    }
    if (crownNum == daysOfMonth) {
        if (progressBar) progressBar->SetActive(false);
        return;
    }
    // A reused tile may have had its bar hidden for a finished month, so it has to be switched on
    // again here.
    if (progressBar) progressBar->SetActive(true);
    if (date) date->SetText(std::to_string(month) + "/" + std::to_string(year));
    if (progress) progress->SetText(std::to_string(crownNum) + "/" + std::to_string(daysOfMonth));
    // The casts keep the fraction: 15 of 30 fills 0.5, where integer division would give 0. A
    // month length of 0 gives an empty bar instead of a division by zero.
    if (progressBg) progressBg->SetFillAmount(daysOfMonth > 0 ? static_cast<float>(crownNum) / static_cast<float>(daysOfMonth) : 0.0f);
}

void AwardsItemCup::RestoreCupAlpha() {
    if (cup) cup->SetAlpha(mCupAlpha);
}

void AwardsItemCup::SetLightSkin() {
    if (bg)
        if (auto sprite = AssetLoader::LoadSprite("tex_awards_bg", ParlowConst::Res::ATLAS_HOMEPAGE_W)) bg->SetSprite(sprite);
    if (date) date->SetColor(Rgb8(120, 126, 143));
    if (progress) progress->SetColor(engine::Color::Black());
}

void AwardsItemCup::RegisterType() {
    // Each string is paired with a member by hand, so a new member is unknown to the registry
    // until it is listed here. mCupAlpha is left out because SetItemData computes it.
    engine::TypeRegistry::Instance()
        .Register<AwardsItemCup>("AwardsItemCup")
        .Field("bg", &AwardsItemCup::bg)
        .Field("cup", &AwardsItemCup::cup)
        .Field("date", &AwardsItemCup::date)
        .Field("progress", &AwardsItemCup::progress)
        .Field("progressBg", &AwardsItemCup::progressBg)
        .Field("progressBar", &AwardsItemCup::progressBar);
}

// The title is a translation key that goes through I18N::T, while the date is shown exactly as
// passed in. A null sprite leaves the current picture in place.
void AwardsItemCard::UpdatePostCardImage(const engine::SpritePtr& spr, const std::string& dateText, const std::string& titleKey) {
    if (postcard && spr) postcard->SetSprite(spr);
    if (eventName) eventName->SetText(I18N::T(titleKey));
    if (date) date->SetText(dateText);
}

// Sets the same two colours as SetLightSkin, so on a reused tile either skin fully replaces the
// other.
void AwardsItemCard::SetDarkSkin() {
    if (eventName) eventName->SetColor(engine::Color::White());
    if (date) date->SetColor(Rgb8(117, 65, 117));
}

void AwardsItemCard::SetLightSkin() {
    if (eventName) eventName->SetColor(engine::Color::Black());
    if (date) date->SetColor(Rgb8(120, 126, 143));
}

void AwardsItemCard::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<AwardsItemCard>("AwardsItemCard")
        .Field("postcard", &AwardsItemCard::postcard)
        .Field("eventName", &AwardsItemCard::eventName)
        .Field("date", &AwardsItemCard::date);
}

// ---- the gallery

void AwardsView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void AwardsView::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowAwards");
    // Raised only around SetIsOn, so that a change event sent during that call reaches
    // OnDailyToggle without playing the click sound.
    mOpening = true;
    if (dailyToggle) dailyToggle->SetIsOn(true);
    mOpening = false;
    // Opening the gallery counts as having seen the new award, so the flag is cleared here.
    if (auto* facade = GameFacade::Instance())
        if (auto* user = facade->UserProxy()) user->SetHasNewAward(false);
    InitAwardsContent();
    // Called directly as well, so the tab colours are right even when SetIsOn raised no change
    // event.
    ChangeToggleTextColor();
}

void AwardsView::InitAwardsContent() {
    // Matches the toggle that OnOpen has just switched on.
    if (dailyObject) dailyObject->SetActive(true);
    if (eventObject) eventObject->SetActive(false);

    // Every month from the current one back to October 2021; a clock before that shows its own month.
    auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
    const TimeTool::Date today = TimeTool::GetDate();
    // Months are numbered as year * 12 + month, so October 2021 is 24262. Taking the smaller value
    // means an earlier clock makes last equal to the current month, and the loop runs exactly
    // once.
    const int last = std::min(today.Year * 12 + today.Month, 2021 * 12 + 10);
    std::size_t used = 0;
    for (int at = today.Year * 12 + today.Month; at >= last; --at) {
        // Subtracting 1 first keeps December in its own year. 24264 gives 24263 / 12 = 2021 and
        // remainder 11, so month 12; without it the result would be year 2022, month 0.
        const int y = (at - 1) / 12, m = (at - 1) % 12 + 1;
        AwardsItemCup* tile = NextTile(cupItemList, used, ParlowConst::Res::PREFAB_ITEM_DAILY_CUP, dailyContent);
        // The count has not been raised yet, so HideRest still starts right after the last tile
        // that was filled.
        if (!tile) break;
        ++used;
        tile->SetItemData(y, m, calendar->GetCompletedNum(y, m), TimeTool::GetDays(y, m));
        tile->SetLightSkin();
    }
    HideRest(cupItemList, used);
    mShownCups = static_cast<int>(used);

    // The count restarts for the cards, and both loops below share it and cardItemList. With 2
    // cards from the first source and 3 from the second, the second loop fills indexes 2 to 4.
    used = 0;
    const bool dark = UIHelper::IsDarkMode();
    for (const auto& [cardId, dateText] : QuendraGame::ChrisManager::Instance()->CardIdUnlockDateDict()) {
        AwardsItemCard* tile = NextTile(cardItemList, used, ParlowConst::Res::PREFAB_ITEM_EVENT_CARD, eventContent);
        if (!tile) break;
        ++used;
        tile->SetLightSkin();
        tile->UpdatePostCardImage(UIHelper::GetCardTinyImage(cardId), dateText, "UI_CHRIST_EVENT_NAME");
    }
    for (const auto& [cardName, card] : QuendraGame::EventActivityManager::Instance()->AllUnlockCardData()) {
        AwardsItemCard* tile = NextTile(cardItemList, used, ParlowConst::Res::PREFAB_ITEM_EVENT_CARD, eventContent);
        if (!tile) break;
        ++used;
        if (dark) tile->SetDarkSkin();
        else tile->SetLightSkin();
        tile->UpdatePostCardImage(UIHelper::GetEventCardTinyImage(cardName), card.date, card.eventName);
    }
    HideRest(cardItemList, used);
    mShownCards = static_cast<int>(used);
    // The medal picture is shown only when the pass produced no card at all.
    if (medalImage) {
        SetActive(medalImage, used == 0);
        if (used == 0) medalImage->SetAlpha(1);
    }
}

void AwardsView::ChangeToggleTextColor() {
    // Both colours come from the daily toggle alone, so exactly one of the two labels is white. A
    // missing daily toggle counts as off and highlights the event label.
    const bool dailyOn = dailyToggle && dailyToggle->isOn();
    const engine::Color off = UIHelper::IsDarkMode() ? engine::Color(0.51f, 0.65f, 0.98f, 1) : Rgb8(132, 165, 249);
    if (dailyText) dailyText->SetColor(dailyOn ? engine::Color::White() : off);
    if (eventText) eventText->SetColor(dailyOn ? off : engine::Color::White());
}

void AwardsView::OnDailyToggle(bool on) {
    // Switching off is ignored, so a tab change is handled once, by the toggle that came on.
    if (!on) return;
    if (!mOpening)
        if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_UI_CLICK));
    if (dailyObject) dailyObject->SetActive(true);
    if (eventObject) eventObject->SetActive(false);
    ChangeToggleTextColor();
}

void AwardsView::OnEventToggle(bool on) {
    if (!on) return;
    if (!mOpening)
        if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_UI_CLICK));
    if (eventObject) eventObject->SetActive(true);
    if (dailyObject) dailyObject->SetActive(false);
    ChangeToggleTextColor();
}

void AwardsView::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    // The arguments are moved into the base call and must not be used after it. OpaqueBackground
    // comes second so that it has the last word on bgMask.
    UIWindowBase::EnterAnim(std::move(animComplete), std::move(callBack), std::move(objs));
    OpaqueBackground(bgMask);
}

void AwardsView::OnCompleteEnterAnim() {
    UIWindowBase::OnCompleteEnterAnim();
    // Only the first mShownCups entries belong to the last pass; those behind them are hidden
    // leftovers.
    for (int i = 0; i < mShownCups && i < static_cast<int>(cupItemList.size()); ++i)
        if (cupItemList[static_cast<std::size_t>(i)]) cupItemList[static_cast<std::size_t>(i)]->RestoreCupAlpha();
}

void AwardsView::CloseHandler() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void AwardsView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    for (engine::Toggle* t : {dailyToggle, eventToggle})
        if (t && t->graphic) t->graphic->SetColor(dark ? engine::Color(0.14f, 0.07f, 0.29f, 1) : engine::Color::White());
    if (bg) bg->SetColor(dark ? engine::Color(0.18f, 0.13f, 0.33f, 1) : ConstDefine::LIGHT_BG_COLOR);
    if (titleBg) titleBg->SetColor(dark ? engine::Color(0.16f, 0.08f, 0.34f, 1) : engine::Color(0.35f, 0.43f, 0.86f, 1));
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : engine::Color::White());
    // Collected again because InitAwardsContent may have added tiles since Awake, and the older
    // list would lack their images.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    UIHelper::ChangeImages(allImages);
    // The colour of the unselected label depends on dark mode, so it must follow a skin change
    // too.
    ChangeToggleTextColor();
}

void AwardsView::RegisterType() {
    AwardsItemCup::RegisterType();
    AwardsItemCard::RegisterType();
    RegisterWindowType<AwardsView>()
        .Field("titleBg", &AwardsView::titleBg)
        .Field("bg", &AwardsView::bg)
        .Field("medalImage", &AwardsView::medalImage)
        .Field("close", &AwardsView::close)
        .Field("dailyToggle", &AwardsView::dailyToggle)
        .Field("eventToggle", &AwardsView::eventToggle)
        .Field("dailyObject", &AwardsView::dailyObject)
        .Field("eventObject", &AwardsView::eventObject)
        .Field("dailyContent", &AwardsView::dailyContent)
        .Field("eventContent", &AwardsView::eventContent)
        .Field("title", &AwardsView::title)
        .Field("dailyText", &AwardsView::dailyText)
        .Field("eventText", &AwardsView::eventText);
    UIWindowRegistry::RegisterMediator<AwardsView, AwardsViewMediator>();
}

AwardsViewMediator::AwardsViewMediator(AwardsView* view) : mvc::Mediator(NAME, view), mView(view) {}

void AwardsViewMediator::OnRegister() {
    AwardsView* view = mView.get();
    if (!view) return;
    BindClick(view, view->close, &AwardsView::CloseHandler);
    // The toggle handlers hold the view weakly, so an event that arrives after the view is gone
    // does nothing.
    engine::Weak<AwardsView> weak(view);
    if (view->dailyToggle)
        view->dailyToggle->onValueChanged.Connect([weak](bool on) {
            if (AwardsView* v = weak.get()) v->OnDailyToggle(on);
        });
    if (view->eventToggle)
        view->eventToggle->onValueChanged.Connect([weak](bool on) {
            if (AwardsView* v = weak.get()) v->OnEventToggle(on);
        });
}

}  // namespace Quendra::UI
