/*
 * Shows one month of daily challenges as a grid of date cells, lets the player pick a day and
 * starts or resumes its game. RefreshCalendar is the centre: it chooses the selected date, fills
 * the cells, then updates the month arrows, trophy and start button. The shown month, the selected
 * date and the selected cell index are shared by nearly every step. A refresh that comes from a
 * win first flies a crown onto the won cell and only then refreshes. The mediator at the end binds
 * the buttons and passes on the continue and restart notifications.
 */
#include "CalendarChallengeView.h"

#include <cmath>
#include <cstdio>

#include "events/CalendarChallengeManager.h"
#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/PageWindow.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameEnums.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

using QuendraGame::CalendarChallengeManager;
using QuendraGame::CalendarChallengeStruct;
using QuendraGame::GameType;

namespace {

constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
constexpr const char* CONFIRM_VIEW = "Quendra.UI.CalendarConfirmView";
constexpr const char* TROPHY_VIEW = "Quendra.UI.CalendarTrophyGetView";

void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

// Goes by activeInHierarchy, so a cell under a hidden parent counts as inactive even if its own
// switch is on.
bool Active(const engine::Component* c) { return c && c->gameObject() && c->gameObject()->activeInHierarchy(); }

CalendarChallengeManager* Store() { return CalendarChallengeManager::Instance(); }

// The first month the calendar shows and the current one, as year * 12 + month; a clock before the
// first month leaves the current month alone.
int LowerBound() {
    const TimeTool::Date today = TimeTool::GetDate();
    // Taking the smaller of the two keeps the lower bound from passing the upper one, which the
    // clamping in UpdatePreAndBackBtns relies on.
    return std::min(CalendarChallengeView::MonthIndex(CalendarChallengeView::FIRST_YEAR, CalendarChallengeView::FIRST_MONTH),
                    CalendarChallengeView::MonthIndex(today.Year, today.Month));
}
int UpperBound() {
    const TimeTool::Date today = TimeTool::GetDate();
    return CalendarChallengeView::MonthIndex(today.Year, today.Month);
}

// An empty curve leaves the tween with the ease it already has.
tween::Tween Eased(tween::Tween t, const AnimationParam& p) {
    if (!p.AnimationCurve.empty()) t.SetEase(p.AnimationCurve);
    return t;
}

}  // namespace

void CalendarChallengeView::Awake() {
    const TimeTool::Date today = TimeTool::GetDate();
    mCurYear = today.Year;
    mCurMonth = today.Month;
    mCurDay = today.Day;
    if (weekTitleBg && weekTitleBg->gameObject()) mWeekTexts = weekTitleBg->gameObject()->GetComponentsInChildren<engine::Text>(true);
    // Collected once here and reused by SkinUpdate, so images added to the view later are not in
    // the list.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    // The crown must start hidden, because RestoreCellLooks takes a visible crown as the sign that
    // a win animation is running.
    if (crownImage) crownImage->gameObject()->SetActive(false);
}

void CalendarChallengeView::OnOpen() {
    UIWindowBase::OnOpen();
    if (!mIsAdpTrophyPos && trophyNode && topTrophyMark && bottomTrophyMark) {
        // Centres the trophy between the two marks, with world heights times 100 put on the scale
        // of anchored positions. Marks at 6 and 2 are 400 apart; half of that, 200, is added to
        // the bottom mark's anchored height. The flag below makes this happen once per view.
        const float y = std::fabs(topTrophyMark->position().y * 100 - bottomTrophyMark->position().y * 100) * 0.5f +
                        bottomTrophyMark->anchoredPosition().y;
        trophyNode->SetAnchoredPosition({trophyNode->anchoredPosition().x, y});
        mIsAdpTrophyPos = true;
    }
    OnShow();
}

void CalendarChallengeView::OnShow() {
    UIWindowBase::OnShow();
    if (trophyShadow && topMark && bottomMark) {
        // The shadow has its full size when the marks are 580 apart and shrinks or grows in
        // proportion: 290 gives a scale of 0.5.
        const float s = std::fabs(topMark->localPosition().y - bottomMark->localPosition().y) / 580.0f;
        trophyShadow->transform()->SetLocalScale({s, s, 1});
    }
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
}

void CalendarChallengeView::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    std::string arg;
    if (!args.empty()) {
        // The argument may arrive as std::string or as a C string. The pointer form of any_cast
        // returns null on another type instead of throwing, so an unexpected argument leaves arg
        // empty and leads to the plain refresh.
        if (const auto* s = std::any_cast<std::string>(&args[0])) arg = *s;
        else if (const auto* c = std::any_cast<const char*>(&args[0]); c && *c) arg = *c;
    }
    if (arg != FROM_WIN) {
        RefreshCalendar(false);
        return;
    }
    // The callback runs when the animation ends, by which time the view may be gone, so it holds a
    // weak reference and not this.
    engine::Weak<CalendarChallengeView> weak(this);
    PlayWinAnim([weak] {
        if (CalendarChallengeView* self = weak.get()) self->AfterWinAnim();
    });
}

void CalendarChallengeView::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    UIWindowBase::EnterAnim(std::move(animComplete), std::move(callBack), std::move(objs));
    OpaqueBackground(bgMask);
}

void CalendarChallengeView::OnCompleteEnterAnim() {
    UIWindowBase::OnCompleteEnterAnim();
    // Puts the cell looks back once the opening animation is over, including the waiting look of a
    // won date while its crown is in flight.
    RestoreCellLooks();
}

void CalendarChallengeView::RestoreCellLooks() {
    // A visible crown means the win animation is under way. The selected cell then gets a special
    // look below, while the other active cells are treated as usual.
    const bool flying = Active(crownImage);
    for (CalendarDateItem* cell : dateItemList) {
        if (!cell || !Active(cell)) continue;
        if (!flying || !hasSelectedDate || cell->mDate != *hasSelectedDate) {
            cell->SetSelectedFlag(hasSelectedDate);
            continue;
        }
        // The date just won waits, ringed, for the flying crown.
        SetActive(cell->blueSelect, true);
        // The cell's own crown stays hidden until the flying one lands, so that two are not seen
        // at once; PlayWinAnim calls UpdateItem on the cell at that point.
        SetActive(cell->corwnImage, false);
        if (cell->bg) cell->bg->SetAlpha(0);
        cell->HideProgress();
    }
}

void CalendarChallengeView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (bgMask) bgMask->SetColor(dark ? engine::Color(0.18f, 0.13f, 0.33f, 1) : ConstDefine::LIGHT_BG_COLOR);
    if (titleBg) titleBg->SetColor(dark ? engine::Color(0.16f, 0.08f, 0.34f, 1) : engine::Color(0.35f, 0.43f, 0.86f, 1));
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : engine::Color::White());
    if (weekTitleBg) weekTitleBg->SetColor(dark ? engine::Color(0.13f, 0.07f, 0.29f, 1) : engine::Color(0.93f, 0.96f, 0.98f, 1));
    for (engine::Text* t : mWeekTexts)
        if (t) t->SetColor(dark ? engine::Color(0.35f, 0.3f, 0.87f, 1) : engine::Color(0.34f, 0.31f, 0.84f, 1));
    if (curMonthText) curMonthText->SetColor(dark ? engine::Color(0.33f, 0.42f, 0.89f, 1) : engine::Color(0.35f, 0.43f, 0.86f, 1));
    UIHelper::ChangeImages(allImages);
    // Comes after the recolouring above so that the looks set per cell have the last word.
    RestoreCellLooks();
}

void CalendarChallengeView::ShowMonthCalendar(int year, int month, bool showCompleted) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    mCurYear = year;
    mCurMonth = month;
    const int days = TimeTool::GetDays(year, month);
    const int first = TimeTool::GetWeekDay(year, month, 1);
    // Cells hidden for the previous month are switched on again first; the loop below then hides
    // those that this month does not use.
    for (CalendarDateItem* cell : dateItemList) SetActive(cell, true);
    if (curMonthText && month >= 1 && month <= 12) curMonthText->SetText(std::string(kMonths[month - 1]) + " " + std::to_string(year));
    engine::Weak<CalendarChallengeView> weak(this);
    // The cells keep this function for later clicks, so it goes through a weak reference and does
    // nothing once the view is gone.
    auto select = [weak](int index) {
        if (CalendarChallengeView* self = weak.get()) self->SelectDate(index);
    };
    const int cells = static_cast<int>(dateItemList.size());
    for (int i = 0; i < cells; ++i) {
        CalendarDateItem* cell = dateItemList[static_cast<std::size_t>(i)];
        if (!cell) continue;
        // first is the index of the cell that shows day 1. With first = 3 and 31 days, cell 3 gets
        // day 1 and cell 33 gets day 31, while cells 0 to 2 and those from 34 on fall outside the
        // month and are hidden.
        const int day = i - first + 1;
        if (day < 1 || day > days) {
            SetActive(cell, false);
            continue;
        }
        cell->SetDate(i, TimeTool::Date(year, month, day), select);
        if (showCompleted) cell->UpdateItem();
    }
    if (showCompleted) UpdateDetailInfo();
}

void CalendarChallengeView::UpdateDetailInfo() {
    if (completedNumText)
        completedNumText->SetText(std::to_string(Store()->GetCompletedNum(mCurYear, mCurMonth)) + "/" +
                                  std::to_string(TimeTool::GetDays(mCurYear, mCurMonth)));
}

void CalendarChallengeView::SelectDate(int index) {
    if (index < 0 || index >= static_cast<int>(dateItemList.size()) || !dateItemList[static_cast<std::size_t>(index)]) return;
    // Remembered beside the date because PlayWinAnim uses the index to find the cell where the
    // crown lands.
    mSelectIndex = index;
    hasSelectedDate = dateItemList[static_cast<std::size_t>(index)]->GetDate();
    UpdateStartBtn();
    for (CalendarDateItem* cell : dateItemList)
        if (cell && Active(cell)) cell->SetSelectedFlag(hasSelectedDate);
}

void CalendarChallengeView::RefreshSelectedDateOnInit() {
    if (!hasSelectedDate) return;
    for (CalendarDateItem* cell : dateItemList) {
        // Hidden cells are passed over since they were given no date for the shown month and may
        // still hold one from another.
        if (!cell || !Active(cell) || cell->GetDate() != *hasSelectedDate) continue;
        cell->OnClick();
        return;
    }
}

void CalendarChallengeView::UpdateStartBtn() {
    if (!startBtn) return;
    // Without a selection or for a future day there is nothing to start; today and earlier days
    // get the button unless they are already won.
    if (!hasSelectedDate || *hasSelectedDate > TimeTool::GetDate()) {
        SetActive(startBtn, false);
        return;
    }
    SetActive(startBtn, !Store()->IsCompleted(*hasSelectedDate));
}

std::optional<TimeTool::Date> CalendarChallengeView::GetLastUnCompletedDate(int year, int month) const {
    const TimeTool::Date today = TimeTool::GetDate();
    // An earlier month is searched from its last day, the current one from today, so future days
    // are not offered. If today is 15 May, April starts at 30 and May at 15; the loop then walks
    // back to day 1.
    const int start = MonthIndex(year, month) < MonthIndex(today.Year, today.Month) ? TimeTool::GetDays(year, month) : today.Day;
    for (int day = start; day >= 1; --day)
        if (!Store()->IsCompleted({year, month, day})) return TimeTool::Date(year, month, day);
    return std::nullopt;
}

void CalendarChallengeView::RefreshCalendar(bool resetSelectedDate) {
    // The latest day not yet won takes priority over an existing selection. The branches below
    // matter only when the search finds no such day.
    if (const auto last = GetLastUnCompletedDate(mCurYear, mCurMonth)) {
        hasSelectedDate = last;
    } else if (resetSelectedDate) {
        const TimeTool::Date today = TimeTool::GetDate();
        if (hasSelectedDate) mCurDay = hasSelectedDate->Day;
        const int days = TimeTool::GetDays(mCurYear, mCurMonth);
        // A day carried over from a longer month is cut to this month's last day: 31 becomes 30 in
        // April.
        if (mCurDay > days) mCurDay = days;
        else if (mCurDay > today.Day) mCurDay = today.Day;
        hasSelectedDate = TimeTool::Date(mCurYear, mCurMonth, mCurDay);
    } else if (!hasSelectedDate) {
        // Without a reset an existing selection is kept, which leaves the date just won selected
        // after AfterWinAnim when its month is complete.
        hasSelectedDate = TimeTool::Date(mCurYear, mCurMonth, mCurDay);
    }
    // The cells must have their dates before RefreshSelectedDateOnInit can look for the selected
    // one among them.
    ShowMonthCalendar(mCurYear, mCurMonth, true);
    RefreshSelectedDateOnInit();
    UpdatePreAndBackBtns();
    UpdateStartBtn();
}

void CalendarChallengeView::UpdatePreAndBackBtns() {
    // Both arrows are shown first and then hidden at their limits. When the first and the current
    // month are the same, both end up hidden.
    SetActive(preMonthBtn, true);
    SetActive(backMonthBtn, true);
    int at = MonthIndex(mCurYear, mCurMonth);
    if (at <= LowerBound()) {
        at = LowerBound();
        SetActive(preMonthBtn, false);
    }
    if (at >= UpperBound()) {
        at = UpperBound();
        SetActive(backMonthBtn, false);
    }
    // Undoes year * 12 + month. Months run from 1 to 12, so 1 is taken off before dividing:
    // December 2024 is 24300, and 24299 gives year 2024 and month 11 + 1 = 12, where 24300 / 12
    // would give 2025.
    mCurYear = (at - 1) / 12;
    mCurMonth = (at - 1) % 12 + 1;
    LoadTrophy(mCurYear, mCurMonth);
}

void CalendarChallengeView::PreMonthHandler() {
    SetActive(backMonthBtn, true);
    int at = MonthIndex(mCurYear, mCurMonth) - 1;
    // Clamping keeps a further click at the limit on the first month, and the refresh below sets
    // both arrows again for the month reached.
    if (at <= LowerBound()) {
        at = LowerBound();
        SetActive(preMonthBtn, false);
    }
    mCurYear = (at - 1) / 12;
    mCurMonth = (at - 1) % 12 + 1;
    RefreshCalendar(true);
}

void CalendarChallengeView::NextMonthHandler() {
    SetActive(preMonthBtn, true);
    int at = MonthIndex(mCurYear, mCurMonth) + 1;
    // The same clamp at the other end: the calendar does not go past the current month.
    if (at >= UpperBound()) {
        at = UpperBound();
        SetActive(backMonthBtn, false);
    }
    mCurYear = (at - 1) / 12;
    mCurMonth = (at - 1) % 12 + 1;
    RefreshCalendar(true);
}

void CalendarChallengeView::LoadTrophy(int year, int month) {
    if (!trophyImage) return;
    // The name carries the month without padding, such as tex_trophy_3 for March. If no sprite is
    // found, the picture already shown stays.
    if (auto sprite = AssetLoader::LoadSprite("tex_trophy_" + std::to_string(month), ParlowConst::Res::ATLAS_TROPHY))
        trophyImage->SetSprite(sprite);
    const bool complete = Store()->GetCompletedNum(year, month) >= TimeTool::GetDays(year, month);
    // A month with every day won shows the trophy without the special material; until then
    // trophyMat is applied.
    trophyImage->SetMaterial(complete ? nullptr : trophyMat);
}

void CalendarChallengeView::PlayWinAnim(std::function<void()> callback) {
    auto* ui = UIManager::Instance();
    CalendarDateItem* cell = mSelectIndex >= 0 && mSelectIndex < static_cast<int>(dateItemList.size())
                                 ? dateItemList[static_cast<std::size_t>(mSelectIndex)]
                                 : nullptr;
    // Without a crown or a cell there is nothing to fly, but the callback still runs so that the
    // calendar is refreshed. This leaves before LockTouch, so no unlock is owed.
    if (!crownImage || !cell) {
        if (cell) cell->UpdateItem();
        if (callback) callback();
        return;
    }
    // Paired with UnlockTouch in the sequence's last callback; a new early return between the two
    // would leave input locked.
    if (ui) ui->LockTouch();
    auto* crown = crownImage->transform();
    tween::KillAll(crown);
    crown->SetLocalPosition({0, 0, 0});
    crown->SetLocalScale({1, 1, 1});
    crown->SetLocalEulerZ(0);
    crownImage->gameObject()->SetActive(true);
    // Needs the crown to be visible already, since that is what makes it give the won cell its
    // waiting look.
    RestoreCellLooks();
    // The crown lands where the cell's own crown sits.
    engine::RectTransform* target = cell->corwnImage ? cell->corwnImage->transform() : cell->transform();
    tween::Sequence seq = tween::Sequence::Create();
    seq.Append(Eased(tween::DOScale(crown, engine::Vector3{1.2f, 1.2f, 1}, scaleParam.Duration), scaleParam));
    seq.Append(Eased(tween::DOMove(crown, target->position(), flyParam.Duration), flyParam));
    // Join runs the shrinking alongside the move just appended, so the crown reaches the cell and
    // its small size together.
    seq.Join(Eased(tween::DOScale(crown, engine::Vector3{0.18f, 0.18f, 0.2f}, flyParam.Duration), flyParam));
    // A rotation shake: 20 swings in 0.5 s of up to 35 degrees, each a random share of the fading strength.
    auto& eng = engine::Engine::Current();
    constexpr int kSwings = 20;
    for (int k = 0; k < kSwings; ++k) {
        const float fade = 1.0f - static_cast<float>(k) / kSwings;
        // The sign alternates and the strength fades in equal steps. For a random value from 0 to
        // 1, swing 0 lies between 17.5 and 35 degrees, and swing 10, at half strength, between
        // 8.75 and 17.5.
        const float angle = 35.0f * fade * (0.5f + 0.5f * eng.RandomValue()) * (k % 2 == 0 ? 1.0f : -1.0f);
        // The 20 swings and the final return to 0 are 21 equal parts, which together fill the 0.5
        // s.
        seq.Append(tween::DOLocalRotateZ(crown, angle, 0.5f / (kSwings + 1)));
    }
    seq.Append(tween::DOLocalRotateZ(crown, 0, 0.5f / (kSwings + 1)));
    engine::Weak<CalendarChallengeView> weak(this);
    engine::Weak<CalendarDateItem> weakCell(cell);
    seq.AppendCallback([weak, weakCell, callback] {
        // The cell shows its own crown before the flying one is hidden, so the crown does not
        // vanish in between. Touch is unlocked last, after the callback has refreshed the
        // calendar, and also when the view has gone meanwhile.
        if (CalendarDateItem* c = weakCell.get()) c->UpdateItem();
        if (CalendarChallengeView* self = weak.get())
            if (self->crownImage) self->crownImage->gameObject()->SetActive(false);
        if (callback) callback();
        if (auto* mgr = UIManager::Instance()) mgr->UnlockTouch();
    });
    // Ties the sequence to the crown, which is the object KillAll is given at the start of this
    // method.
    seq.SetTarget(crown);
}

void CalendarChallengeView::AfterWinAnim() {
    if (hasSelectedDate) mCurDay = hasSelectedDate->Day;
    // Puts the selection on the won day within the shown month, so the cell and the counter are
    // updated for it before the last refresh moves on.
    hasSelectedDate = TimeTool::Date(mCurYear, mCurMonth, mCurDay);
    RefreshSelectedDateOnInit();
    UpdatePreAndBackBtns();
    UpdateDetailInfo();
    if (Store()->GetCompletedNum(mCurYear, mCurMonth) >= TimeTool::GetDays(mCurYear, mCurMonth)) HandleMonthTrophy();
    // Moves the selection to the latest day still open, or keeps the won day if the month has none
    // left.
    RefreshCalendar(false);
}

void CalendarChallengeView::HandleMonthTrophy() {
    if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(TROPHY_VIEW, true);
}

void CalendarChallengeView::StartHandler() {
    Parlow::Scripts::Log::GameLogManager::Instance()->SendUserClickLog("ClickDCPlayBtn");
    auto* store = Store();
    // Must come before GenerateChallenge, which works on the entered date and returns null without
    // one.
    store->SetHasEnterDate(hasSelectedDate);
    CalendarChallengeStruct* record = store->GenerateChallenge();
    if (!record) return;
    auto* ui = UIManager::Instance();
    // A score other than 0 means the date's game was already begun, so the player is asked first.
    // This window stays open until the mediator calls ContinueChallenge or RestartChallenge.
    if (record->earnScore != 0) {
        if (ui) ui->OpenUIWindow(CONFIRM_VIEW, true);
        return;
    }
    EventManager::Send(GameEvents::DiagonalGameStart(static_cast<int>(GameType::Challenge)));
    if (ui) ui->CloseUIWindow(this, true);
}

void CalendarChallengeView::CloseHandler() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // The home page is opened and refreshed before this window closes, so there is a page to
    // return to.
    if (UIWindowBase* home = ui->OpenUIWindow(HOME_PAGE, true)) home->Refresh({});
    ui->CloseUIWindow(this, true);
}

void CalendarChallengeView::ContinueChallenge() {
    EventManager::Send(GameEvents::DiagonalGameStart(static_cast<int>(GameType::Challenge)));
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void CalendarChallengeView::RestartChallenge() {
    if (CalendarChallengeStruct* record = Store()->GetSelectDateCalendarChallengeStruct(); record && record->earnScore > 0) {
        // Logged before Reset, so that the entry carries the score, time and stage of the game
        // being given up.
        Parlow::Scripts::Log::GameLogManager::Instance()->SendRestartGameLogForChallengeAndEvent(record->earnScore, record->stageTime,
                                                                                               record->stage);
        record->Reset();
    }
    ContinueChallenge();
}

void CalendarChallengeView::RegisterType() {
    CalendarDateItem::RegisterType();
    // Builds a JSON setter for one animation field. A value that cannot be read is reported
    // through the context under the field's name, since AnimationParam has its own parser.
    auto param = [](AnimationParam CalendarChallengeView::*member, const char* name) {
        return [member, name](CalendarChallengeView& w, const nlohmann::json& v, engine::FieldContext& ctx) {
            std::string why;
            if (!AnimationParam::FromJson(v, w.*member, &why)) ctx.Error(std::string("field '") + name + "': " + why);
        };
    };
    RegisterWindowType<CalendarChallengeView>()
        .Field("titleBg", &CalendarChallengeView::titleBg)
        .Field("title", &CalendarChallengeView::title)
        .Field("weekTitleBg", &CalendarChallengeView::weekTitleBg)
        .Field("curMonthText", &CalendarChallengeView::curMonthText)
        .Field("startBtn", &CalendarChallengeView::startBtn)
        .Field("preMonthBtn", &CalendarChallengeView::preMonthBtn)
        .Field("backMonthBtn", &CalendarChallengeView::backMonthBtn)
        .Field("closeBtn", &CalendarChallengeView::closeBtn)
        .Field("crownImage", &CalendarChallengeView::crownImage)
        .Field("completedNumText", &CalendarChallengeView::completedNumText)
        .Setter("scaleParam", param(&CalendarChallengeView::scaleParam, "scaleParam"))
        .Setter("flyParam", param(&CalendarChallengeView::flyParam, "flyParam"))
        .Field("trophyNode", &CalendarChallengeView::trophyNode)
        .Field("trophyImage", &CalendarChallengeView::trophyImage)
        .Field("trophyShadow", &CalendarChallengeView::trophyShadow)
        .Field("topMark", &CalendarChallengeView::topMark)
        .Field("bottomMark", &CalendarChallengeView::bottomMark)
        .Field("trophyMat", &CalendarChallengeView::trophyMat)
        .Field("topTrophyMark", &CalendarChallengeView::topTrophyMark)
        .Field("bottomTrophyMark", &CalendarChallengeView::bottomTrophyMark)
        .Field("dateItemList", &CalendarChallengeView::dateItemList);
    UIWindowRegistry::RegisterMediator<CalendarChallengeView, CalendarChallengeViewMediator>();
}

CalendarChallengeViewMediator::CalendarChallengeViewMediator(CalendarChallengeView* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> CalendarChallengeViewMediator::ListNotificationInterests() const {
    return {NotiName::CONTINUE_CHALLENGE, NotiName::RESTART_CHALLENGE};
}

void CalendarChallengeViewMediator::HandleNotification(const mvc::Notification& note) {
    // The view is held weakly, so a notification that arrives after it has gone is dropped.
    CalendarChallengeView* v = mView.get();
    if (!v) return;
    if (note.GetName() == NotiName::CONTINUE_CHALLENGE) v->ContinueChallenge();
    else if (note.GetName() == NotiName::RESTART_CHALLENGE) v->RestartChallenge();
}

void CalendarChallengeViewMediator::OnRegister() {
    CalendarChallengeView* view = mView.get();
    if (!view) return;
    BindClick(view, view->preMonthBtn, &CalendarChallengeView::PreMonthHandler);
    BindClick(view, view->backMonthBtn, &CalendarChallengeView::NextMonthHandler);
    BindClick(view, view->startBtn, &CalendarChallengeView::StartHandler);
    BindClick(view, view->closeBtn, &CalendarChallengeView::CloseHandler);
}

}  // namespace Quendra::UI
