#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/ui/ModesShared.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The stage-complete window with three milestone boxes per part of 30 stages. Refreshed with the
// stage just completed (int32).
class DiagonalStageView : public ModesPanelWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.DiagonalStageView")

    static constexpr const char* ATLAS_STAGE = "Assets/Game/GameRes/Atlas/atlas_stage.spriteatlas";
    static constexpr std::int32_t STAGES_PER_PART = 30;
    static constexpr std::int32_t PARTS = 3;
    static constexpr std::int32_t BONUS_PER_STAGE = 150;
    static constexpr float LIGHT_HALF_TURN_SECONDS = 6;

    engine::Image* bg = nullptr;
    engine::Text* title = nullptr;
    engine::Text* bonusText = nullptr;
    engine::Image* progressBar = nullptr;
    engine::Image* topLight = nullptr;
    // One of each per milestone, in order.
    std::vector<engine::Image*> boxClose;
    std::vector<engine::Image*> boxOpen;
    std::vector<engine::Text*> milestoneText;
    engine::Text* continueText = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::ParticleSystem* stagePar = nullptr;

    // The part (1 to 3) of a stage; stages above 90 stay in the last part.
    static std::int32_t PartOf(std::int32_t stage);
    // The three milestone stages of a part.
    static std::array<std::int32_t, 3> Milestones(std::int32_t part);

    void OnOpen() override;
    void OnClose() override;
    void OnRefresh(const UIObjs& args) override;
    void SkinUpdate() override;
    void OnCompleteEnterAnim() override;
    void OnBackPressed() override {}

    // Acts once per opening.
    void OnContinueClick();
    std::int32_t Stage() const { return mStage; }
    bool BoxShownOpen(int box) const;
    bool LightTurning() const { return mLight.IsActive(); }

    static void RegisterType();

private:
    void ApplyPart();
    void SetBoxOpen(int box, bool open);
    void StartLight();
    void RunAfterEnter();
    void OpenMilestone(int box);
    void ShowContinue();

    std::int32_t mStage = 1;
    bool mContinued = false;
    // Raised at each opening and closing: what an earlier showing scheduled is dropped.
    int mShowing = 0;
    tween::Tween mLight;
    tween::Sequence mSeq;
};

class DiagonalStageViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "DiagonalStageViewMediator";
    explicit DiagonalStageViewMediator(DiagonalStageView* view) : mvc::Mediator(NAME, view), mView(view) {}
    void OnRegister() override;

private:
    engine::Weak<DiagonalStageView> mView;
};

}  // namespace Quendra::UI
