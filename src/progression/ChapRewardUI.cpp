/*
 * Runs the reward pop-up: it pays out the tool items of a bundle, shows them in up to three slots
 * and flies them to an end point when collected. OnRefresh drives an opening by reading the
 * arguments, choosing the buttons, granting the items and filling the slots. If the doubling
 * button is used, a later notification makes the window grant the bundle once more and show
 * doubled counts. Collecting plays the flight and closes the window, and the end of the exit
 * animation runs the opener's callback. Endless tweens are gathered in mLoops, which is emptied on
 * open and on close.
 */
#include "ChapRewardUI.h"

#include <cstdio>
#include <string>

#include "frame/ConstDefine.h"
#include "frame/CustomParam.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "progression/ItemManager.h"
#include "services/GameAdsManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;
using Parlow::Scripts::Game::RewardDataWrapper;

namespace {

void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

// Falls back to the static defaults when there is no CustomParam instance, so the animations
// always have a duration and a curve setting to work with.
AnimationParam FadeParam() {
    CustomParam* p = CustomParam::Instance();
    return p ? p->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
}
AnimationParam ComeOutParam() {
    CustomParam* p = CustomParam::Instance();
    return p ? p->rewardComeoutAnimParam : CustomParam::DefaultRewardComeoutAnimParam();
}

tween::Tween Eased(tween::Tween t, const AnimationParam& p) {
    // An empty curve leaves the tween with the ease it already has.
    if (!p.AnimationCurve.empty()) t.SetEase(p.AnimationCurve);
    return t;
}

tween::Tween FadeAlpha(engine::Graphic* g, float to, const AnimationParam& p) {
    // A null graphic gives an empty Tween instead of a fade.
    return g ? Eased(tween::DOFade(g, to, p.Duration), p) : tween::Tween{};
}

}  // namespace

void ChapRewardUI::Awake() {
    // Saves the slots' own places before any float, flight or two-reward layout moves them. OnOpen
    // and ShowRewardInfo measure from these values, so repeated shifts never add up.
    if (left) mLeftOriginalPos = left->anchoredPosition3D();
    if (right) mRightOriginalPos = right->anchoredPosition3D();
    if (middle) mMiddleOriginalPos = middle->anchoredPosition3D();
}

// Entries stay in mLoops after their tween has ended, so the size of the list would overstate what
// is still running.
int ChapRewardUI::RunningLoops() const {
    int n = 0;
    for (const auto& t : mLoops)
        if (t.IsActive()) ++n;
    return n;
}

void ChapRewardUI::KillLoops() {
    // Some entries may already have been ended by a tween::KillAll on their target, so only active
    // ones are killed. Clearing the list keeps it from growing with every opening.
    for (auto& t : mLoops)
        if (t.IsActive()) t.Kill();
    mLoops.clear();
}

void ChapRewardUI::OnOpen() {
    UIWindowBase::OnOpen();
    UIHelper::PopOnWinUIHandler(this, 100, 1);
    SetActive(normalGetButton, false);
    // Has to come before the loop below, which pushes this opening's light rotations into the same
    // list.
    KillLoops();
    // Ties each slot to its light, text and saved position so that one loop can reset all three.
    struct Slot {
        engine::RectTransform* slot;
        engine::Image* light;
        engine::Text* text;
        engine::Vector3 home;
    };
    for (const Slot& s : {Slot{left, leftLight, leftText, mLeftOriginalPos}, Slot{middle, middleLight, middleText, mMiddleOriginalPos},
                          Slot{right, rightLight, rightText, mRightOriginalPos}}) {
        if (s.slot) {
            // The collect flight is not in mLoops, but its sequence has the slot as target, so
            // this stops one left from an earlier opening before the slot is put back.
            tween::KillAll(s.slot);
            s.slot->gameObject()->SetActive(true);
            s.slot->SetAnchoredPosition3D(s.home);
        }
        // The collect flight hides the text and fades the light to 0, so a reopened window has to
        // undo both.
        if (s.text) SetActive(s.text, true);
        if (s.light) {
            SetActive(s.light, true);
            s.light->SetAlpha(1);
            auto* rt = s.light->transform();
            tween::KillAll(rt);
            rt->SetLocalEulerZ(0);
            // Relative rotation with incremental loops makes each round start where the last one
            // ended, and the linear ease keeps the speed even, so the light turns steadily without
            // snapping back.
            mLoops.push_back(tween::DOLocalRotateZ(rt, mRotateVec.z, LIGHT_TURN_SECONDS)
                                 .SetRelative(true)
                                 .SetEase(tween::Ease::Linear)
                                 .SetLoops(-1, tween::LoopType::Incremental));
        }
    }
}

void ChapRewardUI::OnClose() {
    UIWindowBase::OnClose();
    KillLoops();
}

void ChapRewardUI::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    // The flag holds for one refresh only. It is read and cleared before the early return below,
    // so that a refresh without a bundle cannot pass it on to the next one.
    const bool paidByOpener = sShowWithoutGrant;
    sShowWithoutGrant = false;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // first argument ends in the same branch as a missing one.
    const RewardDataWrapper* bundle = args.empty() ? nullptr : std::any_cast<RewardDataWrapper>(&args[0]);
    if (!bundle) {
        std::fprintf(stderr, "ChapRewardUI: refreshed without a reward bundle\n");
        return;
    }
    rewardPos.clear();
    if (args.size() > 1) {
        // std::any matches exact types, so a std::string and a C string need separate tries. A
        // null or empty C string leaves rewardPos empty.
        if (const auto* s = std::any_cast<std::string>(&args[1])) rewardPos = *s;
        else if (const auto* c = std::any_cast<const char*>(&args[1]); c && *c) rewardPos = *c;
    }
    showDoubleButton = bundle->CanDouble();
    // SetButtons reads both rewardPos and showDoubleButton, so they have to be set first.
    SetButtons();
    // Cleared first so that a callback from an earlier refresh cannot run when this one closes. A
    // new one is taken only when there are exactly three arguments.
    mCloseCallback = nullptr;
    if (args.size() == 3)
        if (const auto* cb = std::any_cast<CloseCallback>(&args[2])) mCloseCallback = *cb;
    // Grant and ShowRewardInfo work on this copy, which also has to outlive args for a later
    // doubling.
    mData = *bundle;
    if (!paidByOpener) Grant();
    ShowRewardInfo();
}

void ChapRewardUI::SetButtons() {
    if (bgMask) bgMask->gameObject()->SetActive(rewardPos != LEVEL_BOX);
    if (showDoubleButton) {
        SetActive(doubleGetButton, true);
        SetActive(normalGetButton, true);
        SetActive(normalMidGetButton, false);
        if (twiceRewardTips) {
            // An interrupted punch can leave the scale off its rest value, so the old shake is
            // killed and the scale reset before a new one starts from it.
            tween::KillAll(twiceRewardTips);
            twiceRewardTips->SetLocalScale({1, 1, 1});
            // A shake in scale, every 4 s, fading out each time.
            mLoops.push_back(tween::DOPunchScale(twiceRewardTips, {0.1f, 0.1f, 0}, 4, 5, 1).SetLoops(-1));
        }
    } else {
        // Without an offer to double, the single normalMidGetButton takes the place of the pair.
        SetActive(doubleGetButton, false);
        SetActive(normalGetButton, false);
        SetActive(normalMidGetButton, true);
        mTwiceAnim = false;
    }
}

void ChapRewardUI::Grant() {
    if (!mData) return;
    for (const auto& [kind, count] : mData->GetRewardTupples()) {
        // Only these four kinds are added and logged here. A bundle with 2 hints and one entry of
        // another kind adds the 2 hints and passes over the rest.
        if (kind != ItemType::Hint && kind != ItemType::Undo && kind != ItemType::Swap && kind != ItemType::Bomb) continue;
        ItemManager::Instance()->AddItem(kind, count);
        // The log carries rewardPos, which is why OnRefresh sets it before granting.
        Parlow::Scripts::Log::GameLogManager::Instance()->SendGetToolsLog(static_cast<int>(kind), count, rewardPos);
    }
}

void ChapRewardUI::ShowSlot(engine::Image* image, engine::Text* text, const RewardDataWrapper::Reward& pair) {
    // Fills one slot from a kind and count pair. Image and text are handled apart, so a slot
    // lacking one of them still shows the other.
    const auto [kind, count] = pair;
    if (text) text->SetColor(engine::Color::White());
    if (image) {
        engine::SpritePtr sprite;
        switch (kind) {
            case ItemType::Hint:
                sprite = AssetLoader::LoadSprite("tex_hint_1", ParlowConst::Res::ATLAS_HOMEPAGE_W);
                break;
            case ItemType::Undo:
                sprite = AssetLoader::LoadSprite("tex_undo_1", ParlowConst::Res::ATLAS_HOMEPAGE_W);
                break;
            case ItemType::Swap:
                // Swap and bomb pictures come from sprites held in the window's fields, while hint
                // and undo are loaded from an atlas.
                sprite = swapSprite;
                break;
            case ItemType::Bomb:
                sprite = bombSprite;
                break;
            default:
                break;
        }
        // A kind without a picture, or a failed load, leaves the slot's current image alone.
        if (sprite) {
            image->SetSprite(sprite);
            // The bomb keeps the size the image already has, while the other pictures are resized
            // to their own.
            if (kind != ItemType::Bomb) image->SetNativeSize();
        }
    }
    if (!text) return;
    if (mTwiceAnim) {
        // The count is already doubled at this point. A count of 6 shows X3 and hands the other 3
        // to TextRollAnim; taking count - half rather than half again keeps the sum right for odd
        // counts.
        const int half = count / 2;
        text->SetText("X" + std::to_string(half));
        UIAnimationHelper::Instance()->TextRollAnim(text, count - half, 0.5f, "X");
    } else {
        text->SetText("X" + std::to_string(count));
    }
}

void ChapRewardUI::ShowRewardInfo() {
    if (!mData) return;
    const auto pairs = mData->GetRewardTupples();
    // The collect flight switches the texts off, so they are turned on again before any slot is
    // filled.
    SetActive(leftText, true);
    SetActive(middleText, true);
    SetActive(rightText, true);
    const std::size_t p = pairs.size();
    // A single reward uses the middle slot and hides both outer ones with their lights.
    if (p == 1) {
        SetActive(left, false);
        SetActive(leftLight, false);
        SetActive(right, false);
        SetActive(rightLight, false);
        SetActive(middle, true);
        SetActive(middleLight, true);
        ShowSlot(middleImage, middleText, pairs[0]);
    } else if (p == 2) {
        SetActive(left, true);
        SetActive(leftLight, true);
        SetActive(right, true);
        SetActive(rightLight, true);
        SetActive(middle, false);
        SetActive(middleLight, false);
        // Two rewards use the outer slots, moved by SLOT_SPREAD from the positions saved in Awake.
        // Starting from the saved values means a second call, after doubling, lands on the same
        // spot.
        if (left) left->SetAnchoredPosition3D({mLeftOriginalPos.x + SLOT_SPREAD, mLeftOriginalPos.y, mLeftOriginalPos.z});
        if (right) right->SetAnchoredPosition3D({mRightOriginalPos.x - SLOT_SPREAD, mLeftOriginalPos.y, mRightOriginalPos.z});
        ShowSlot(leftImage, leftText, pairs[0]);
        ShowSlot(rightImage, rightText, pairs[1]);
    } else if (p == 3 || p == 4) {
        for (auto* s : {left, middle, right}) SetActive(s, true);
        for (auto* l : {leftLight, middleLight, rightLight}) SetActive(l, true);
        // An earlier two-reward layout may have shifted the outer slots, so all three go back to
        // their saved places.
        if (left) left->SetAnchoredPosition3D(mLeftOriginalPos);
        if (middle) middle->SetAnchoredPosition3D(mMiddleOriginalPos);
        if (right) right->SetAnchoredPosition3D(mRightOriginalPos);
        ShowSlot(leftImage, leftText, pairs[0]);
        ShowSlot(middleImage, middleText, pairs[1]);
        ShowSlot(rightImage, rightText, pairs[2]);
    }
}

void ChapRewardUI::ReceiveTwiceRewardHandler() {
    if (!mData) return;
    // Must come before TwiceRewards. If 3 hints were granted on refresh, another 3 here make 6,
    // the doubled count then shown; in the other order this would add 6 and give 9.
    Grant();
    mData->TwiceRewards();
    // The offer is used up, so only the plain collect button remains.
    SetActive(doubleGetButton, false);
    SetActive(normalGetButton, false);
    SetActive(normalMidGetButton, true);
    // Raised only around ShowRewardInfo, so the rolling count plays for this doubling and later
    // refreshes show their counts at once.
    mTwiceAnim = true;
    ShowRewardInfo();
    mTwiceAnim = false;
}

void ChapRewardUI::StartFloats() {
    auto& eng = engine::Engine::Current();
    // Each slot waits a random time plus its own extra, so the three do not bob in step.
    const float extra[3] = {0.3f, 0.1f, 0.2f};
    engine::RectTransform* slots[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* s = slots[i];
        if (!s) continue;
        const float delay = eng.RandomValue() + extra[i];
        // The height is read now and taken as the low point: a slot at y = 100 moves to 120 in 2
        // seconds and back in another 2, without end. The slots must therefore be in their final
        // layout before this runs.
        mLoops.push_back(tween::DOAnchorPosY(s, s->anchoredPosition().y + 20, 2)
                             .SetEase(tween::Ease::Linear)
                             .SetLoops(-1, tween::LoopType::Yoyo)
                             .SetDelay(delay));
    }
}

void ChapRewardUI::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    const AnimationParam fade = FadeParam();
    const AnimationParam comeOut = ComeOutParam();
    engine::Button* buttons[3] = {doubleGetButton, normalGetButton, normalMidGetButton};
    // The root and the buttons start at zero scale because they grow at different times, the
    // buttons only after the root has finished.
    if (uiRoot) uiRoot->transform()->SetLocalScale({0, 0, 0});
    for (auto* b : buttons)
        if (b) b->transform()->SetLocalScale({0, 0, 0});
    if (bgMask) {
        bgMask->SetAlpha(0);
        FadeAlpha(bgMask, 0.7f, fade);
    }
    engine::Weak<ChapRewardUI> weak(this);
    // Without a root there is nothing to scale, but completion is still reported so that the
    // caller's opening sequence goes on.
    if (!uiRoot) {
        if (animComplete) animComplete(this, callBack, objs);
        return;
    }
    Eased(tween::DOScale(uiRoot->transform(), 1.0f, comeOut.Duration), comeOut)
        .OnComplete([weak, animComplete, callBack, objs, comeOut] {
            ChapRewardUI* self = weak.get();
            if (!self) return;
            // The floats start only when the root has reached full size.
            self->StartFloats();
            for (auto* b : {self->doubleGetButton, self->normalGetButton, self->normalMidGetButton})
                if (b) Eased(tween::DOScale(b->transform(), 1.0f, comeOut.Duration), comeOut).SetDelay(0.4f);
            // Reported as soon as the root is done, while the buttons are still waiting out their
            // 0.4 second delay.
            if (animComplete) animComplete(self, callBack, objs);
        });
}

void ChapRewardUI::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    const AnimationParam fade = FadeParam();
    // The shrinking root, the mask and the buttons all use the same fade settings and run side by
    // side; the clean-up hangs on the last fade, the one over the whole window.
    if (uiRoot) Eased(tween::DOScale(uiRoot->transform(), 0.0f, fade.Duration), fade);
    if (bgMask) FadeAlpha(bgMask, 0, fade);
    for (auto* b : {doubleGetButton, normalGetButton, normalMidGetButton})
        if (b && b->gameObject()) QuendraAPIExtension::FadeToChildren(b->gameObject(), 0, fade).SetTarget(this);
    engine::Weak<ChapRewardUI> weak(this);
    QuendraAPIExtension::FadeToChildren(gameObject(), 0, fade, [weak, animComplete, callBack, objs] {
        ChapRewardUI* self = weak.get();
        if (!self) return;
        // Sparks go back under the same prefab path that PlayCollectFlight took them from. Entries
        // whose object is already gone are skipped.
        for (auto& vfx : self->mCoinVFXList)
            if (engine::GameObject* go = vfx.get())
                if (auto* pools = Pool::PoolManager::Instance()) pools->Return(ParlowConst::Res::PREFAB_WIN_GOLD_SPARK, go);
        self->mCoinVFXList.clear();
        // Copied to a local because animComplete may refresh or destroy the window, and the
        // callback still has to run after it.
        CloseCallback after = self->mCloseCallback;
        if (animComplete) animComplete(self, callBack, objs);
        if (after) after();
    }).SetTarget(this);
}

void ChapRewardUI::PlayCollectFlight(std::function<void()> onClosing) {
    // Only buttons that are showing are faded, since the layout in use keeps some of them hidden.
    for (auto* b : {doubleGetButton, normalGetButton, normalMidGetButton})
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy())
            QuendraAPIExtension::FadeToChildren(b->gameObject(), 0, 0.1f, tween::Ease::Linear);

    struct Flyer {
        engine::RectTransform* slot;
        engine::Image* light;
        engine::Text* text;
    };
    std::vector<Flyer> flyers;
    // The flyers are the slots that ShowRewardInfo filled for this number of rewards, each with
    // its light and text.
    const std::size_t p = mData ? mData->GetRewardTupples().size() : 0;
    if (p == 1) flyers = {{middle, middleLight, middleText}};
    else if (p == 2) flyers = {{left, leftLight, leftText}, {right, rightLight, rightText}};
    else if (p >= 3) flyers = {{left, leftLight, leftText}, {middle, middleLight, middleText}, {right, rightLight, rightText}};

    engine::Weak<ChapRewardUI> weak(this);
    for (std::size_t i = 0; i < flyers.size(); ++i) {
        Flyer f = flyers[i];
        // A missing slot or end point skips the flight, but the window still closes through the
        // delay at the end.
        if (!f.slot || !itemFlyEndTrans) continue;
        tween::KillAll(f.slot);  // the float stops; the flight takes over
        // The callbacks below run later, when the slot or text may be gone, so they hold weak
        // references.
        engine::Weak<engine::RectTransform> slot(f.slot);
        engine::Weak<engine::Text> text(f.text);
        tween::Sequence seq = tween::Sequence::Create();
        // Staggers the flights: the first starts at once, the second after 0.2 seconds and the
        // third after 0.4.
        seq.AppendInterval(static_cast<float>(i) * 0.2f);
        if (f.light) seq.Append(tween::DOFade(f.light, 0, 0.3f).SetEase(tween::Ease::OutCirc));
        seq.AppendCallback([text] {
            if (engine::Text* t = text.get()) t->gameObject()->SetActive(false);
        });
        // The target is a world position, because the slot and the end point need not share a
        // parent.
        seq.Append(tween::DOMove(f.slot, itemFlyEndTrans->position(), 1.1f).SetEase(tween::Ease::InBack));
        seq.AppendCallback([weak, slot] {
            rx::Timer(0.05).Subscribe([weak, slot] {
                ChapRewardUI* self = weak.get();
                if (engine::RectTransform* s = slot.get()) s->gameObject()->SetActive(false);
                if (!self || !self->itemFlyEndTrans) return;
                auto* pools = Pool::PoolManager::Instance();
                engine::GameObject* spark = pools ? pools->Take(ParlowConst::Res::PREFAB_WIN_GOLD_SPARK) : nullptr;
                if (!spark) return;
                spark->SetParent(self->itemFlyEndTrans->gameObject());
                spark->SetActive(true);
                spark->transform()->SetLocalPosition({0, 0, 0});
                spark->transform()->SetLocalScale({2, 2, 1});
                // Remembered so that ExitAnim can give the spark back to the pool.
                self->mCoinVFXList.emplace_back(spark);
            });
        });
        // Makes the slot the sequence's target, so a tween::KillAll on the slot, as in OnOpen,
        // ends the whole flight.
        seq.SetTarget(f.slot);
    }
    // Counted from the start of the flights, not from their end. onClosing stands outside the view
    // check, so it runs even if the view is gone when the delay fires.
    Delay(1.2, [weak, onClosing] {
        if (ChapRewardUI* self = weak.get())
            if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(self, true);
        if (onClosing) onClosing();
    });
}

void ChapRewardUI::RegisterType() {
    // Lists by name the fields this class adds, including the two sprites that ShowSlot uses for
    // swap and bomb.
    RegisterWindowType<ChapRewardUI>()
        .Field("doubleGetButton", &ChapRewardUI::doubleGetButton)
        .Field("normalGetButton", &ChapRewardUI::normalGetButton)
        .Field("normalMidGetButton", &ChapRewardUI::normalMidGetButton)
        .Field("twiceRewardTips", &ChapRewardUI::twiceRewardTips)
        .Field("swapSprite", &ChapRewardUI::swapSprite)
        .Field("bombSprite", &ChapRewardUI::bombSprite)
        .Field("left", &ChapRewardUI::left)
        .Field("middle", &ChapRewardUI::middle)
        .Field("right", &ChapRewardUI::right)
        .Field("leftLight", &ChapRewardUI::leftLight)
        .Field("middleLight", &ChapRewardUI::middleLight)
        .Field("rightLight", &ChapRewardUI::rightLight)
        .Field("leftImage", &ChapRewardUI::leftImage)
        .Field("middleImage", &ChapRewardUI::middleImage)
        .Field("rightImage", &ChapRewardUI::rightImage)
        .Field("leftText", &ChapRewardUI::leftText)
        .Field("middleText", &ChapRewardUI::middleText)
        .Field("rightText", &ChapRewardUI::rightText)
        .Field("itemFlyEndTrans", &ChapRewardUI::itemFlyEndTrans);
    UIWindowRegistry::RegisterMediator<ChapRewardUI, ChapRewardUIMediator>();
}

ChapRewardUIMediator::ChapRewardUIMediator(ChapRewardUI* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> ChapRewardUIMediator::ListNotificationInterests() const {
    // This notification is the only path by which the mediator reaches the doubling handler.
    return {NotiName::JUST_RECEIVE_BY_CHAP_REWARD};
}

void ChapRewardUIMediator::HandleNotification(const mvc::Notification& note) {
    if (note.GetName() != NotiName::JUST_RECEIVE_BY_CHAP_REWARD) return;
    if (ChapRewardUI* v = mView.get()) v->ReceiveTwiceRewardHandler();
}

void ChapRewardUIMediator::CollectionNormalReward() {
    // Ignores further presses while a flight is running, so the flight and the close are not
    // started twice.
    if (mGotItButtonClick) return;
    ChapRewardUI* view = mView.get();
    if (!view) return;
    // Set only after the view check, because without a view no flight would run to clear it again.
    mGotItButtonClick = true;
    // The flight's callback captures this and may run after the mediator is gone. The weak token
    // tells it whether the flag still exists to be written.
    std::weak_ptr<bool> alive = mAlive;
    view->PlayCollectFlight([this, alive] {
        if (alive.lock()) mGotItButtonClick = false;
    });
}

void ChapRewardUIMediator::OnRegister() {
    ChapRewardUI* view = mView.get();
    if (!view) return;
    engine::Weak<ChapRewardUI> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->doubleGetButton)
        .Subscribe([](const engine::PointerEventData&) {
            // The click only asks for the ad. The doubling itself waits for the notification
            // handled in HandleNotification.
            Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds(ConstDefine::TWICE_REWARD);
        })
        .AddTo(view->gameObject());
    // Both plain buttons collect the same way, whichever one SetButtons left visible. Each
    // subscription is tied to the view's game object, and the token guards the captured mediator.
    for (engine::Button* b : {view->normalGetButton, view->normalMidGetButton})
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(b)
            .Subscribe([this, alive = std::weak_ptr<bool>(mAlive)](const engine::PointerEventData&) {
                if (alive.lock()) CollectionNormalReward();
            })
            .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
