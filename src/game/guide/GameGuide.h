#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {
class GameGuideManager;
class GuideNumGrid;
class GuideNumGridRow;
}  // namespace QuendraGame

namespace Quendra::UI {

// The first-run tutorial's window: a welcome panel, then a step panel (title, description, six step
// dots, skip) above the tutorial's board, the add-rows button with its counter, pointing hands and
// sliding arrows. The tutorial controller advances the steps; the mediator turns each into StepN.
class GameGuide : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.GameGuide")

    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* GDPR_VIEW = "Quendra.UI.GDPRView";
    static constexpr const char* GUIDE_GAME_WIN = "Quendra.UI.GuideGameWin";
    static constexpr std::int32_t INIT_ROWS = 3;

    // ---- template
    engine::Text* guideTitle = nullptr;
    engine::Text* guideText = nullptr;
    std::vector<engine::Image*> points;
    engine::SpritePtr bigPointImage;
    engine::SpritePtr smallPointImage;
    engine::Button* skip = nullptr;
    engine::Text* skipText = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::Button* addRows = nullptr;
    engine::Text* addRowsText = nullptr;
    engine::Image* hand1 = nullptr;
    engine::Image* hand2 = nullptr;
    engine::Image* leftArrow = nullptr;
    engine::Image* rightArrow = nullptr;
    engine::Image* leftArrow1 = nullptr;
    engine::Image* rightArrow1 = nullptr;
    engine::Image* arrow = nullptr;
    engine::GameObject* welcomeNode = nullptr;
    engine::GameObject* guideNode = nullptr;
    engine::ScrollRect* gameRect = nullptr;

    // ---- run time
    QuendraGame::GameGuideManager* mGameGuideMgr = nullptr;
    engine::Weak<QuendraGame::GuideNumGrid> grid1;
    engine::Weak<QuendraGame::GuideNumGrid> grid2;
    tween::Sequence seq;   // the hands over the two cells
    tween::Sequence seq1;  // the hand over the add-rows button

    // ---- window
    void Awake() override;
    void SkinUpdate() override;
    // The back key has no effect on the tutorial.
    void OnBackPressed() override {}
    void OnOpen() override;
    void OnClose() override;

    // ---- board
    void AddRows(std::int32_t num);
    void InitRows(std::int32_t rowNum);
    // A full row left the board: a fresh row at the bottom, and the removed one flashes and goes.
    void RelayoutMatrix(engine::GameObject* gridRow);

    // ---- presentation
    void ShowPoint(std::int32_t index);
    void LoopShowHand();
    void StopHand();
    void ShakeArrow(engine::Image* shaken, float start);
    void StopShakeArrow(engine::Image* shaken);
    void StopAllArrowShake();
    void StartStep();
    void Step0();
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void Step6();
    void Step7();
    void Step8();
    void Step9();
    void Step10();
    void StopHandAnim() {}
    // Runs the presentation one step after the one the controller has just finished (0 runs Step1).
    void PresentAfterStep(std::int32_t finished);
    // Stops arrows and hands, closes without the animation and destroys the window.
    void CloseAndDestroy();

    // ---- for checks
    bool IsArrowShaking(const engine::Image* shaken) const;
    int RunningHandLoops() const;
    std::int32_t PresentedStep() const { return mPresentedStep; }
    bool AddRowsUsed() const { return mAddRowsUsed; }
    void SetAddRowsUsed(bool v) { mAddRowsUsed = v; }

    // One cycle of a pointing hand at a world position: shown, a press, a pause, gone, a rest.
    static tween::Sequence HandCycle(engine::Image* hand, engine::Vector3 at);

    static void RegisterType();

private:
    engine::RectTransform* Content() const;
    QuendraGame::GuideNumGridRow* TakeRow();
    void ReturnRow(QuendraGame::GuideNumGridRow* row);
    void SetTexts(const char* titleKey, const char* desKey);
    // Points the hands at two board cells and highlights them.
    void PointAt(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2);
    // A delayed part of the step being presented now; dropped once the tutorial has moved on.
    void DelayForStep(double secs, void (GameGuide::*part)());
    void BeginStep(std::int32_t step) { mPresentedStep = step; }

    void Step0Hand();
    void Step4Hand();
    void Step6Late();
    void Step7Late();
    void Step9Late();

    std::map<const engine::Image*, float> mArrowRest;
    std::map<const engine::Image*, tween::Tween> mArrowShakes;
    std::vector<engine::Weak<QuendraGame::GuideNumGridRow>> mLeavingRows;
    tween::Sequence mNextFade;
    std::int32_t mPresentedStep = -1;
    bool mAddRowsUsed = false;
};

}  // namespace Quendra::UI
