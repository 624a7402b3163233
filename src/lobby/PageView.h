#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// A horizontal pager over a scroll view: a drag settles on the nearest page, code eases to a page.
class PageView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    ENGINE_COMPONENT(PageView)

    engine::ScrollRect* rect = nullptr;
    float targethorizontal = 0;
    bool isDrag = false;
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    engine::RectTransform* content = nullptr;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 0;
    float startTime = 0;
    float startDragHorizontal = 0;

    // Sizes the content to one pager width per page and notes each page's position.
    void InitPageView();
    // Eases to the page in animTime seconds; an index outside the pages is ignored.
    void PageTo(int index, float animTime);
    void SetPageIndex(int index);
    void GetIndex(int index) { (void)index; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

    static void RegisterType();

private:
    tween::Tween mPageTween;
};

}  // namespace Quendra::UI
