#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/mvc/Mediator.h"
#include "platform/rx/Disposable.h"

namespace Quendra::UI {

// The hub: a new normal game, the daily challenge, the running event, the wheel, the awards, the shop,
// the settings and the tutorial; the skin switch and the best score.
class HomePageUI : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.HomePageUI")

    static constexpr const char* SHOW_GUIDE_TIPS = "show_guide_tips";
    static constexpr const char* CALENDAR_VIEW = "Quendra.UI.CalendarChallengeView";
    static constexpr const char* LEVEL_VIEW = "Quendra.UI.LevelView";
    static constexpr const char* WHEEL_VIEW = "Quendra.UI.WheelView";
    static constexpr const char* AWARDS_VIEW = "Quendra.UI.AwardsView";
    static constexpr const char* SHOP_VIEW = "Quendra.UI.ShopView";
    static constexpr const char* SETTING_VIEW = "Quendra.UI.SettingViewUI";
    static constexpr const char* CONFIRM_EXIT = "Quendra.UI.ConfirmExit";
    // The light board decoration's opacity once the page has faded in.
    static constexpr float GRID_DECORATION_ALPHA = 0.019f;

    engine::Toggle* themeToggle = nullptr;
    engine::Button* newPlayGame = nullptr;
    engine::Button* challengeBtn = nullptr;
    engine::Button* eventEntryBtn = nullptr;
    engine::Button* wheelBtn = nullptr;
    engine::Button* archieveBtn = nullptr;
    engine::Button* shop = nullptr;
    engine::Button* setting = nullptr;
    engine::Button* help = nullptr;
    engine::GameObject* challengeRedTips = nullptr;
    engine::GameObject* wheelTips = nullptr;
    engine::GameObject* awardRedTip = nullptr;
    engine::Text* eventTimerText = nullptr;
    engine::Text* newPlayGameText = nullptr;
    engine::GameObject* maxScoreInfo = nullptr;
    engine::GameObject* guideBubble = nullptr;
    engine::Text* guideBubbleText = nullptr;
    engine::Image* logo = nullptr;
    engine::SpritePtr lightLogo;
    engine::SpritePtr darkLogo;
    engine::GameObject* upAlpha = nullptr;
    engine::GameObject* downAlpha = nullptr;
    engine::Image* gridNode = nullptr;
    engine::GameObject* vertLine = nullptr;
    engine::GameObject* horLine = nullptr;

    void Awake() override;
    void OnOpen() override;
    void OnRefresh(const UIObjs& args) override;
    void SkinUpdate() override;
    void OnBackPressed() override;
    void EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;
    void ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;

    void UpdateEventIcon();
    void UpdateChallengeRedTips();
    void UpdateWheelTips();
    void UpdateAwardRedTip();
    void SetBtnVisibleByPassStageNum();

    // The buttons' actions.
    void OnNewPlayGameClick();
    void OnChallengeClick();
    void OnEventEntryClick();
    void OnWheelClick();
    void OnArchieveClick();
    void OnShopClick();
    void OnSettingClick();
    void OnHelpClick();
    // The skin switch's later reports (the mediator drops the first).
    void OnThemeToggle(bool value);

    // The best score the page shows: the statistics' or the running game's temporary best.
    static std::int32_t BestScore();
    bool CountdownRunning() const { return !mTimerDisposal.IsDisposed(); }

    static void RegisterType();

private:
    void UpdateEventDetail(std::int64_t endTimestamp);
    void ShowGuideTips();
    // Opens a window that leads away from the home page; the home page closes only when it opened.
    void LeaveTo(const char* windowClass);

    rx::Subscription mTimerDisposal;
    std::vector<engine::Image*> mVertLines;
    std::vector<engine::Image*> mHorLines;
    std::vector<engine::Text*> mTexts;
};

class HomePageUIMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "HomePageUIMediator";
    explicit HomePageUIMediator(HomePageUI* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

    int themeToggleCount = 0;

private:
    engine::Weak<HomePageUI> mView;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

public:
    ~HomePageUIMediator() override { *mAlive = false; }
};

}  // namespace Quendra::UI
