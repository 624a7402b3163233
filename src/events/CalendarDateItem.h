#pragma once
#include <functional>
#include <optional>

#include "frame/TimeTool.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Quendra::UI {

// One day cell of the month calendar: the day number, the crown of a completed date, the progress ring
// of a started one and the selection ring.
class CalendarDateItem : public engine::Component {
public:
    ENGINE_COMPONENT(CalendarDateItem)

    using SelectAction = std::function<void(int index)>;

    engine::Text* dayNum = nullptr;
    engine::Image* corwnImage = nullptr;
    engine::Image* bg = nullptr;
    engine::Image* progressCircle = nullptr;
    engine::Image* blueSelect = nullptr;
    TimeTool::Date mDate;
    TimeTool::Date mCurDate;
    int mIndex = -1;
    SelectAction mSelectAction;

    void Awake() override;

    const TimeTool::Date& Date() const { return mDate; }
    const TimeTool::Date& GetDate() const { return mDate; }
    bool Selectable() const { return static_cast<bool>(mSelectAction); }

    // Today is read from the clock here, so a calendar refreshed after midnight lets the new day be chosen.
    void SetDate(int index, const TimeTool::Date& date, SelectAction action);
    void UpdateItemText();
    void ShowItemState();
    void SetSelectedFlag(const std::optional<TimeTool::Date>& selectedDate);
    // The crown exactly when the date is completed.
    void UpdateItem();
    void HideProgress();
    // A click on the background: the select action with the cell's index.
    void OnClick();

    static engine::Color NumberColor(bool dark);
    static engine::Color LaterDayColor(bool dark);

    static void RegisterType();

private:
    bool IsLaterDayOfCurrentMonth() const;
    bool IsStarted() const;
};

}  // namespace Quendra::UI
