#pragma once
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// A month's trophy tile: the trophy (faint until every day is won), and while unfinished the month,
// the days won and a bar.
class AwardsItemCup : public engine::Component {
public:
    ENGINE_COMPONENT(AwardsItemCup)

    engine::Image* bg = nullptr;
    engine::Image* cup = nullptr;
    engine::Text* date = nullptr;
    engine::Text* progress = nullptr;
    engine::Image* progressBg = nullptr;
    engine::GameObject* progressBar = nullptr;

    void SetItemData(int year, int month, int crownNum, int daysOfMonth);
    void SetLightSkin();
    // The trophy's alpha again, after a window fade has lifted every picture to opaque.
    void RestoreCupAlpha();
    float mCupAlpha = 1;

    static void RegisterType();
};

// An unlocked event card's tile: its small picture, the event's title and the day it was unlocked.
class AwardsItemCard : public engine::Component {
public:
    ENGINE_COMPONENT(AwardsItemCard)

    engine::Image* postcard = nullptr;
    engine::Text* eventName = nullptr;
    engine::Text* date = nullptr;

    void UpdatePostCardImage(const engine::SpritePtr& spr, const std::string& dateText, const std::string& titleKey);
    void SetItemData() {}
    void SetDarkSkin();
    void SetLightSkin();

    static void RegisterType();
};

// The awards gallery: one trophy tile per month from the current one back to October 2021, and the
// unlocked event cards. Tiles are kept and reused on every opening.
class AwardsView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.AwardsView")

    engine::Image* titleBg = nullptr;
    engine::Image* bg = nullptr;
    engine::Image* medalImage = nullptr;
    engine::Button* close = nullptr;
    engine::Toggle* dailyToggle = nullptr;
    engine::Toggle* eventToggle = nullptr;
    engine::GameObject* dailyObject = nullptr;
    engine::GameObject* eventObject = nullptr;
    engine::RectTransform* dailyContent = nullptr;
    engine::RectTransform* eventContent = nullptr;
    engine::Text* title = nullptr;
    engine::Text* dailyText = nullptr;
    engine::Text* eventText = nullptr;
    std::vector<AwardsItemCup*> cupItemList;
    std::vector<AwardsItemCard*> cardItemList;

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;
    // As every window's, but the background becomes opaque: the gallery is a page, not a pop-up.
    void EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;
    // The fade-in lifts every picture to opaque; unfinished months' trophies stay faint.
    void OnCompleteEnterAnim() override;

    void InitAwardsContent();
    void ChangeToggleTextColor();
    void CloseHandler();
    // The tab pages follow the toggle switched on; the open-time switch makes no click sound.
    void OnDailyToggle(bool on);
    void OnEventToggle(bool on);

    // Tiles shown by the last pass.
    int ShownCups() const { return mShownCups; }
    int ShownCards() const { return mShownCards; }

    static void RegisterType();

private:
    bool mOpening = false;
    int mShownCups = 0;
    int mShownCards = 0;
};

class AwardsViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "AwardsViewMediator";
    explicit AwardsViewMediator(AwardsView* view);
    void OnRegister() override;

private:
    engine::Weak<AwardsView> mView;
};

}  // namespace Quendra::UI
