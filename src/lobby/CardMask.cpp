/*
 * Drives one level cell laid over an event card. InitMask binds the cell to a level and picks its
 * look from the completion check and the level's record in EventActivityManager. A click wired in
 * Awake runs SelectGrid, which accepts only levels of the current card, stores the choice in
 * EventActivityManager and lights the border. Both paths work from mLevel, so InitMask has to run
 * before clicks or SetMaskBg can refer to the right level.
 */
#include "CardMask.h"

#include <string>

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/UiTweens.h"

namespace Quendra::UI {

namespace {
// Ignores a null component, so callers can pass image fields that were never assigned.
void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
}  // namespace

void CardMask::Awake() {
    if (!maskImage) return;
    engine::Weak<CardMask> weak(this);
    // The handler holds only a weak pointer, so a click delivered after the cell is gone does
    // nothing.
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(maskImage)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (CardMask* self = weak.get()) self->SelectGrid();
        })
        .AddTo(gameObject());
}

engine::GameObject* CardMask::ProgressHolder() const {
    return progressBar && progressBar->gameObject() ? progressBar->gameObject()->parent() : nullptr;
}

void CardMask::Reset() {
    SetShown(maskImage, true);
    if (maskImage) QuendraAPIExtension::OpaqueChildren(maskImage->gameObject());
    SetShown(lightBorder, false);
}

void CardMask::Resize(float wid, float hgt) {
    if (maskImage) maskImage->rectTransform()->SetSizeDelta({wid, hgt});
    // The border is 3 units smaller than the cover and the ring 60: a 200 by 200 cell gets a 197
    // border and a 140 ring.
    if (lightBorder) lightBorder->rectTransform()->SetSizeDelta({wid - 3, hgt - 3});
    if (progressBar) progressBar->rectTransform()->SetSizeDelta({wid - 60, hgt - 60});
    if (engine::GameObject* holder = ProgressHolder()) holder->transform()->SetSizeDelta({wid - 60, hgt - 60});
    if (lockIcon) lockIcon->rectTransform()->SetSizeDelta({wid, hgt});
}

void CardMask::InitMask(std::int32_t level) {
    mLevel = level;
    gameObject()->SetActive(true);
    auto* events = QuendraGame::EventActivityManager::Instance();
    // A completed level hides the whole cell and returns before any of its images are touched.
    if (events->IsCompleted(level)) {
        gameObject()->SetActive(false);
        return;
    }
    SetMaskBg();
    for (engine::Image* img : {maskImage, lockIcon})
        if (img) {
            // Undoes an earlier Fade, which would otherwise leave a reused cell's cover
            // transparent.
            img->SetAlpha(1);
            SetShown(img, true);
        }
    engine::GameObject* holder = ProgressHolder();
    const QuendraGame::EventActivityDataStruct* record = events->GetEventDataStruct(level);
    // A level under way shows its ring: 30 points of a target of 120 fill it to 0.25.
    if (record && record->earnScore > 0 && !record->isCompleted) {
        if (holder) holder->SetActive(true);
        // A target of 0 shows no progress rather than dividing by it.
        SetProgress(record->targetScore > 0 ? static_cast<float>(record->earnScore) / static_cast<float>(record->targetScore) : 0);
    } else if (record && record->earnScore > 0) {
        // This case hides the parts one by one while the cell's own object stays active, unlike
        // the early return above.
        if (holder) holder->SetActive(false);
        SetShown(lockIcon, false);
        SetShown(maskImage, false);
        SetShown(lightBorder, false);
    } else if (holder) {
        holder->SetActive(false);
    }
}

void CardMask::SetMaskBg() {
    // Row ids run one ahead of levels: level 0 reads row 1.
    auto row = Parlow::Scripts::Game::CardMapManager::Instance()->GetConfigById(mLevel + 1);
    if (!row || !maskImage) return;
    if (auto sprite = AssetLoader::LoadSprite("tex_diff_" + std::to_string(row->diff))) maskImage->SetSprite(sprite);
}

void CardMask::SetProgress(float prog) {
    const float clamped = prog < 0 ? 0 : (prog > 1 ? 1 : prog);
    // Visibility follows the raw value and the fill the clamped one: 1.5 shows a full ring, 0 or
    // less hides the holder.
    if (engine::GameObject* holder = ProgressHolder()) holder->SetActive(prog > 0);
    if (progressBar) progressBar->SetFillAmount(clamped);
}

void CardMask::SelectGrid() {
    // Only the current card's levels can be played; later cards are shown locked.
    auto* cards = Parlow::Scripts::Game::CardMapManager::Instance();
    auto start = cards->mapStartLevel.find(cards->CurCardIndex());
    const std::int32_t count = cards->GetCardGridNum(cards->CurCardIndex());
    // The range is half open: a card starting at level 9 with 9 cells accepts 9 to 17. The end
    // check comes first because start must not be read when the card has no entry.
    if (start == cards->mapStartLevel.end() || mLevel < start->second || mLevel >= start->second + count) return;
    LogManager::LogError("选中Level:", mLevel);
    QuendraGame::EventActivityManager::Instance()->SetCurEventLevelId(mLevel);
    // Sent before the border is lit, so that clearing the other highlights cannot also clear this
    // one.
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::CANCEL_OTHER_SELECT);
    SetShown(lightBorder, true);
}

void CardMask::UnSelectGrid() { SetShown(lightBorder, false); }

bool CardMask::IsSelected() const { return lightBorder && lightBorder->gameObject() && lightBorder->gameObject()->activeSelf(); }

void CardMask::Fade(float alpha, std::function<void()> callback) {
    // Without a cover no tween starts and the callback is not called.
    if (!maskImage) return;
    tween::DOFade(maskImage, alpha, 0.7f).SetEase(tween::Ease::Linear).OnComplete([cb = std::move(callback)] {
        if (cb) cb();
    });
}

void CardMask::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CardMask>("Quendra.UI.CardMask")
        .Field("maskImage", &CardMask::maskImage)
        .Field("lightBorder", &CardMask::lightBorder)
        .Field("lockIcon", &CardMask::lockIcon)
        .Field("progressBar", &CardMask::progressBar);
}

}  // namespace Quendra::UI
