/*
 * Turns a scroll view into a pager that works in normalized scroll positions, from 0 for the first
 * page to 1 for the last. InitPageView must run first, and again when the number of pages changes,
 * because the drag and PageTo both look pages up in posList. A drag is settled by Update, while
 * PageTo uses a tween, and stopMove keeps Update from pulling against that tween.
 */
#include "PageView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra::UI {

void PageView::InitPageView() {
    if (!content) return;
    const engine::Vector2 own = transform()->size();
    const auto& children = content->gameObject()->children();
    const int count = static_cast<int>(children.size());
    content->SetSizeDelta({own.x * count, own.y});
    // The scroll range is one page shorter than the content, hence count - 1: five pages give 0,
    // 0.25, 0.5, 0.75 and 1. A single page gets 0, which avoids dividing by zero.
    posList.clear();
    for (int i = 0; i < count; ++i) posList.push_back(count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f);
}

void PageView::PageTo(int index, float animTime) {
    if (index < 0 || index >= static_cast<int>(posList.size()) || !rect) return;
    stopMove = true;
    if (mPageTween.IsActive()) mPageTween.Kill();
    rect->StopMovement();
    const float to = posList[index];
    engine::Weak<PageView> weak(this);
    engine::ScrollRect* view = rect;
    mPageTween = tween::To([view] { return view->horizontalNormalizedPosition(); },
                           [view](float v) { view->SetHorizontalNormalizedPosition(v); }, to, animTime)
                     .SetTarget(rect)
                     .OnComplete([weak, to, index] {
                         // The page index changes only on arrival, so OnPageChanged comes after
                         // the easing here, but before it when a drag ends.
                         PageView* self = weak.get();
                         if (!self || !self->rect) return;
                         self->rect->SetHorizontalNormalizedPosition(to);
                         self->SetPageIndex(index);
                         self->GetIndex(index);
                     });
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    // Stored before the callback, so a listener that reads currentPageIndex sees the new page.
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

void PageView::OnBeginDrag(engine::PointerEventData&) {
    isDrag = true;
    if (rect) startDragHorizontal = rect->horizontalNormalizedPosition();
}

void PageView::OnEndDrag(engine::PointerEventData&) {
    if (!rect || posList.empty()) return;
    const float pos = rect->horizontalNormalizedPosition();
    // Carries the drag on by sensitivity times its length. With five pages, a drag from 0.25 to
    // 0.35 stays on page 1 at sensitivity 0, but at 1 it aims for 0.45 and picks page 2. On a tie
    // the lower page wins.
    const float p = std::clamp(pos + (pos - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
    int best = 0;
    for (int i = 1; i < static_cast<int>(posList.size()); ++i)
        if (std::fabs(posList[i] - p) < std::fabs(posList[best] - p)) best = i;
    SetPageIndex(best);
    targethorizontal = posList[best];
    isDrag = false;
    startTime = 0;
    stopMove = false;
}

void PageView::Update() {
    if (isDrag || stopMove || !rect) return;
    startTime += static_cast<float>(engine::Engine::Current().time().deltaTime);
    // The share of the remaining distance grows with time and reaches 1 after 1 / smooting
    // seconds, 0.25 at the default of 4, so the last step lands exactly on the target.
    const float t = std::min(1.0f, startTime * smooting);
    const float now = rect->horizontalNormalizedPosition();
    rect->SetHorizontalNormalizedPosition(now + (targethorizontal - now) * t);
    if (startTime * smooting >= 1) stopMove = true;
}

void PageView::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<PageView>("Quendra.UI.PageView")
        .Field("rect", &PageView::rect)
        .Field("content", &PageView::content)
        .Field("smooting", &PageView::smooting)
        .Field("sensitivity", &PageView::sensitivity);
}

}  // namespace Quendra::UI
