/*
 * Draws one day of the month calendar and passes its clicks on. SetDate stores the day, the click
 * action and today's date, then runs UpdateItemText, which builds the cell from the day's
 * challenge record. SetSelectedFlag later redraws that state through ShowItemState and lays the
 * selection over it. The record is looked up again whenever the state is drawn and is not kept in
 * the cell, so a changed score shows only after another of these calls.
 */
#include "CalendarDateItem.h"

#include "events/CalendarChallengeManager.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIHelper.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra::UI {

using QuendraGame::CalendarChallengeManager;
using QuendraGame::CalendarChallengeStruct;

namespace {

// A null image is skipped, so callers can pass a field that was left unset.
void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

engine::Color Rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

engine::Color CalendarDateItem::NumberColor(bool dark) { return dark ? engine::Color(0.33f, 0.42f, 0.89f, 1) : Rgb8(88, 109, 219); }
engine::Color CalendarDateItem::LaterDayColor(bool dark) {
    return dark ? engine::Color(0.83f, 0.82f, 0.84f, 1) : Rgb8(213, 201, 196);
}

void CalendarDateItem::Awake() {
    // The handler holds the cell weakly: a click that arrives after the cell is gone finds null
    // and does nothing.
    engine::Weak<CalendarDateItem> weak(this);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(bg)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (CalendarDateItem* self = weak.get()) self->OnClick();
        })
        .AddTo(gameObject());
}

void CalendarDateItem::OnClick() {
    // The action is empty before SetDate and for a day later this month, so those clicks end here.
    if (mSelectAction) mSelectAction(mIndex);
}

void CalendarDateItem::SetDate(int index, const TimeTool::Date& date, SelectAction action) {
    mIndex = index;
    mDate = date;
    mSelectAction = std::move(action);
    // Must be set before UpdateItemText, which compares the cell's date with it and may clear the
    // action just stored.
    mCurDate = TimeTool::GetDate();
    UpdateItemText();
}

// Days are compared only within the same year and month: on the 10th, the 11th of this month is
// later, but the 1st of next month is not.
bool CalendarDateItem::IsLaterDayOfCurrentMonth() const {
    return mDate.Year == mCurDate.Year && mDate.Month == mCurDate.Month && mDate.Day > mCurDate.Day;
}

// The score must lie strictly between zero and the target: with a target of 1000, 1 to 999 count,
// 0 and 1000 do not. True also guarantees a record and a target above zero.
bool CalendarDateItem::IsStarted() const {
    const CalendarChallengeStruct* rec = CalendarChallengeManager::Instance()->GetCalendarChallengeStruct(mDate);
    return rec && !rec->isCompleted && rec->earnScore > 0 && rec->earnScore < rec->targetScore;
}

void CalendarDateItem::UpdateItemText() {
    const bool dark = UIHelper::IsDarkMode();
    if (dayNum) {
        dayNum->SetText(std::to_string(mDate.Day));
        dayNum->transform()->SetLocalPosition({mDate.Day >= 10 && mDate.Day <= 19 ? -2.0f : 0.0f, 0, 0});
        dayNum->SetColor(NumberColor(dark));
    }
    ShowItemState();
    if (mDate == mCurDate) {
        if (dayNum) dayNum->SetColor(engine::Color::White());
    } else if (IsLaterDayOfCurrentMonth()) {
        // The cell stays unclickable until SetDate hands it an action again.
        mSelectAction = nullptr;
        if (dayNum) dayNum->SetColor(LaterDayColor(dark));
    }
    // ShowItemState also asks for a non-zero score; here completion alone is enough for the crown.
    if (CalendarChallengeManager::Instance()->IsCompleted(mDate)) {
        SetActive(corwnImage, true);
        SetActive(blueSelect, false);
        if (bg) bg->SetAlpha(0);
        SetActive(progressCircle, false);
    }
}

void CalendarDateItem::ShowItemState() {
    const CalendarChallengeStruct* rec = CalendarChallengeManager::Instance()->GetCalendarChallengeStruct(mDate);
    if (rec && rec->earnScore != 0 && rec->isCompleted) {
        SetActive(blueSelect, false);
        if (bg) bg->SetAlpha(0);
        SetActive(progressCircle, false);
        SetActive(corwnImage, true);
    } else if (IsStarted()) {
        if (blueSelect) {
            // SetSelectedFlag may have left the ring at 1.3, so the normal size is put back.
            blueSelect->transform()->SetLocalScale({1, 1, 1});
            SetActive(blueSelect, true);
        }
        SetActive(corwnImage, false);
        if (progressCircle) {
            // IsStarted has ruled out a null record and a zero target. 300 of 1200 fills a quarter
            // of the ring; without the casts, integer division would give 0.
            progressCircle->SetFillAmount(static_cast<float>(rec->earnScore) / static_cast<float>(rec->targetScore));
            SetActive(progressCircle, true);
        }
        if (bg) bg->SetAlpha(1);
    } else if (rec && !rec->isCompleted && rec->earnScore >= rec->targetScore && rec->earnScore > 0) {
        // At the target but not yet saved as completed: left as it is.
    } else {
        if (bg) bg->SetAlpha(0);
        SetActive(corwnImage, false);
        SetActive(progressCircle, false);
        SetActive(blueSelect, false);
    }
}

void CalendarDateItem::SetSelectedFlag(const std::optional<TimeTool::Date>& selectedDate) {
    // The redraw comes first because it takes off the ring of an earlier selection; run last, it
    // would hide the new ring on a day not started.
    ShowItemState();
    const bool dark = UIHelper::IsDarkMode();
    if (selectedDate && mDate == *selectedDate) {
        if (blueSelect) {
            const float s = IsStarted() ? 1.0f : 1.3f;
            blueSelect->transform()->SetLocalScale({s, s, 1});
            SetActive(blueSelect, true);
        }
        if (dayNum) dayNum->SetColor(engine::Color::White());
        return;
    }
    if (dayNum) dayNum->SetColor(IsLaterDayOfCurrentMonth() ? LaterDayColor(dark) : NumberColor(dark));
}

void CalendarDateItem::UpdateItem() { SetActive(corwnImage, CalendarChallengeManager::Instance()->IsCompleted(mDate)); }

void CalendarDateItem::HideProgress() { SetActive(progressCircle, false); }

void CalendarDateItem::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CalendarDateItem>("CalendarDateItem")
        .Field("dayNum", &CalendarDateItem::dayNum)
        .Field("corwnImage", &CalendarDateItem::corwnImage)
        .Field("bg", &CalendarDateItem::bg)
        .Field("progressCircle", &CalendarDateItem::progressCircle)
        .Field("blueSelect", &CalendarDateItem::blueSelect);
}

}  // namespace Quendra::UI
