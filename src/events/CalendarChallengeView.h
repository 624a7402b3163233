#pragma once
#include <optional>
#include <string>
#include <vector>

#include "events/CalendarDateItem.h"
#include "frame/AnimationParam.h"
#include "frame/TimeTool.h"
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The daily challenge's month calendar: 42 day cells, month navigation back to October 2021, the
// month's trophy (grey until every day is won), the completed count and the start button.
// Refreshed with nothing, or "fromCalendarWin" to fly the crown to the date just won.
class CalendarChallengeView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarChallengeView")

    static constexpr const char* FROM_WIN = "fromCalendarWin";
    static constexpr int FIRST_YEAR = 2021;
    static constexpr int FIRST_MONTH = 10;
    static constexpr int CELLS = 42;

    engine::Image* titleBg = nullptr;
    engine::Text* title = nullptr;
    engine::Image* weekTitleBg = nullptr;
    engine::Text* curMonthText = nullptr;
    engine::Button* startBtn = nullptr;
    engine::Button* preMonthBtn = nullptr;
    engine::Button* backMonthBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Image* crownImage = nullptr;
    engine::Text* completedNumText = nullptr;
    AnimationParam scaleParam;
    AnimationParam flyParam;
    engine::RectTransform* trophyNode = nullptr;
    engine::Image* trophyImage = nullptr;
    engine::Image* trophyShadow = nullptr;
    engine::RectTransform* topMark = nullptr;
    engine::RectTransform* bottomMark = nullptr;
    engine::MaterialPtr trophyMat;
    engine::RectTransform* topTrophyMark = nullptr;
    engine::RectTransform* bottomTrophyMark = nullptr;
    std::vector<CalendarDateItem*> dateItemList;

    int mCurYear = 0, mCurMonth = 0, mCurDay = 0;
    bool mIsAdpTrophyPos = false;
    std::optional<TimeTool::Date> hasSelectedDate;
    int mSelectIndex = -1;
    std::vector<engine::Text*> mWeekTexts;

    void Awake() override;
    void OnOpen() override;
    void OnShow() override;
    void OnRefresh(const UIObjs& args) override;
    void OnBackPressed() override { CloseHandler(); }
    // As every window's, but the background becomes opaque: the calendar is a page, not a pop-up.
    void EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;
    // The fade-in lifts every image to opaque; the cells take their own looks back after it.
    void OnCompleteEnterAnim() override;
    // Every shown cell's looks from its record and the selection; while the crown flies, the date just
    // won shows only its ring.
    void RestoreCellLooks();
    void SkinUpdate() override;

    void ShowMonthCalendar(int year, int month, bool showCompleted);
    void UpdateDetailInfo();
    void SelectDate(int index);
    void RefreshSelectedDateOnInit();
    void UpdateStartBtn();
    std::optional<TimeTool::Date> GetLastUnCompletedDate(int year, int month) const;
    void RefreshCalendar(bool resetSelectedDate);
    void UpdatePreAndBackBtns();
    void PreMonthHandler();
    void NextMonthHandler();
    void LoadTrophy(int year, int month);
    void PlayWinAnim(std::function<void()> callback);
    void HandleMonthTrophy();

    // Mediator actions.
    void StartHandler();
    void CloseHandler();
    void ContinueChallenge();
    void RestartChallenge();

    // The shown month's bounds, as year * 12 + month.
    static int MonthIndex(int year, int month) { return year * 12 + month; }

    static void RegisterType();

private:
    void AfterWinAnim();
    void SelectCell(int index);
};

class CalendarChallengeViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "CalendarChallengeViewMediator";
    explicit CalendarChallengeViewMediator(CalendarChallengeView* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    engine::Weak<CalendarChallengeView> mView;
};

}  // namespace Quendra::UI
