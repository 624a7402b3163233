/*
 * Checks how a window behaves once the manager has opened it: who takes the back key, what the
 * animations do to colours and scale, where the notch offset lands, how long timers live and how
 * subscriptions are matched. Most tests open a test window, step the engine by hand and read the
 * window's state between the steps. Back presses are counted in the shared log, which is cleared
 * first so that entries from the opening do not count. Two tests at the end work on callbacks and
 * subscriptions without a window.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "frame/CustomParam.h"
#include "frame/I18N.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

using namespace uitest;
using Quendra::UI::UIObjs;
using Quendra::UI::UIWindowBase;
using Status = Quendra::UI::UIWindowBase::WindowStatus;

namespace {

using UIWindowBaseTest = UiTest;
const char* kNormal = "Quendra.UI.TestNormalWindow";
const char* kPopup = "Quendra.UI.TestPopupWindow";

// Compares whole entries. Back presses are logged with the window's name, so the windows can be
// counted apart.
long Count(const std::string& entry) { return std::count(Log().begin(), Log().end(), entry); }

}  // namespace

TEST_F(UIWindowBaseTest, OneBackPressReachesOnlyTheTopmostWindowOnce) {
    UIWindowBase* screen = mgr->OpenUIWindow(kNormal, false);
    UIWindowBase* popup = mgr->OpenUIWindow(kPopup, false);
    Log().clear();
    PressBack();
    // A window that reacted to the held state of the key, or a press passed on to the next window
    // a frame later, would raise one of the counts during these frames.
    eng->StepFrames(5);  // the key is down in one frame only
    EXPECT_EQ(Count("OnBackPressed:TestPopupWindow"), 1);
    EXPECT_EQ(Count("OnBackPressed:TestNormalWindow"), 0);
    EXPECT_EQ(popup->windowStatus, Status::CloseAnim);
    eng->StepSeconds(1.0);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(mgr->GetUI(kNormal), screen);

    // The popup has finished closing, so the same key now reaches the window beneath it.
    PressBack();
    EXPECT_EQ(Count("OnBackPressed:TestNormalWindow"), 1);
    eng->StepSeconds(1.0);
    EXPECT_EQ(mgr->GetOpenedUIs(), 0);
    PressBack();  // nothing open: nobody reacts
    EXPECT_EQ(Count("OnBackPressed:TestNormalWindow"), 1);
}

TEST_F(UIWindowBaseTest, AWindowPlayingItsExitAnimationDoesNotTakeTheNextPress) {
    mgr->OpenUIWindow(kNormal, false);
    UIWindowBase* popup = mgr->OpenUIWindow(kPopup, false);
    // The popup is still playing its exit when the key comes. The press must go to the window
    // below instead of being lost on one that is already leaving.
    mgr->CloseUIWindow(popup, true);
    Log().clear();
    PressBack();
    EXPECT_EQ(Count("OnBackPressed:TestPopupWindow"), 0);
    EXPECT_EQ(Count("OnBackPressed:TestNormalWindow"), 1);
}

TEST_F(UIWindowBaseTest, TheDrawOrderDecidesTheTopmostWindowNotTheOpeningOrder) {
    UIWindowBase* popup = mgr->OpenUIWindow(kPopup, false);
    mgr->OpenUIWindow(kNormal, false);  // opened later, but its layer lies below
    Log().clear();
    PressBack();
    EXPECT_EQ(Count("OnBackPressed:TestPopupWindow"), 1);
    EXPECT_EQ(Count("OnBackPressed:TestNormalWindow"), 0);
    EXPECT_EQ(popup->windowStatus, Status::CloseAnim);
}

TEST_F(UIWindowBaseTest, TheEnterAnimationStartsClearAndFlatAndEndsWithTheBackdropAtSevenTenths) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, true);
    auto* label = w->uiRoot->Find("Label")->GetComponent<engine::Text>();
    auto* picture = w->uiRoot->Find("Picture")->GetComponent<engine::Image>();
    // The starting values are compared exactly, right after the open and before any time has been
    // stepped. Were they set one frame late, the finished window would flash up first.
    EXPECT_EQ(label->color().a, 0.0f);
    EXPECT_EQ(picture->color().a, 0.0f);
    EXPECT_EQ(w->bgMask->color().a, 0.0f);
    EXPECT_EQ(w->uiRoot->transform()->localScale(), engine::Vector3(0, 0, 0));
    eng->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(label->color().a, 1.0f);
    EXPECT_FLOAT_EQ(picture->color().a, 1.0f);
    // The backdrop stops at 0.7 while the label and the picture go on to 1, so what lies behind
    // the window stays dimly visible.
    EXPECT_FLOAT_EQ(w->bgMask->color().a, 0.7f);
    EXPECT_FLOAT_EQ(w->uiRoot->transform()->localScale().x, 1.0f);
    EXPECT_EQ(w->windowStatus, Status::Open);

    mgr->CloseUIWindow(w, true);
    eng->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(label->color().a, 0.0f);
    EXPECT_FLOAT_EQ(w->bgMask->color().a, 0.0f);
    EXPECT_FLOAT_EQ(w->uiRoot->transform()->localScale().x, 0.0f);
}

TEST_F(UIWindowBaseTest, TheEnterAnimationLastsTheFadeOfTheParameters) {
    auto* param = Quendra::CustomParam::Instance();
    ASSERT_NE(param, nullptr);
    // The fade is made longer than the zoom to tell which of them ends the opening. At 0.4 seconds
    // the zoom of 0.25 is over but the fade of 0.5 is not, so the window is still in OpenAnim. At
    // 0.6 both are done.
    param->windowFadeToParam.Duration = 0.5f;
    param->windowZoomInParam.Duration = 0.25f;
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, true);
    eng->StepSeconds(0.4);
    EXPECT_EQ(w->windowStatus, Status::OpenAnim);
    eng->StepSeconds(0.2);
    EXPECT_EQ(w->windowStatus, Status::Open);
}

TEST_F(UIWindowBaseTest, TheNotchOffsetIsTheSafeAreaGapInCanvasUnits) {
    struct Case {
        int w, h;
        float safeTop;  // pixels from the bottom
        bool notch;
        float expected;  // canvas units
    };
    // In the first row the gap is 1920 - 1840 = 80 pixels, which is 80 units. In the second it is
    // 3840 - 3680 = 160 pixels at two per unit, again 80. The sign is negative because the top
    // edge moves down.
    const Case cases[] = {
        {1080, 1920, 1840, true, -80},  // one pixel per unit
        {2160, 3840, 3680, true, -80},  // two pixels per unit
        {1080, 1920, 1840, false, 50},  // no notch: the template's own offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng->screen().width = c.w;
        eng->screen().height = c.h;
        eng->screen().safeArea = engine::Rect(0, 0, static_cast<float>(c.w), c.safeTop);
        eng->StepFrames(1);  // the canvas scaler follows the screen
        Quendra::CustomParam::Instance()->isNotchScreen = c.notch;
        // The notch step runs while a window is made, not when a hidden one is shown again.
        // Without destroying it, the second and third rows would see the offset of the first.
        mgr->DestroyAllUI();
        eng->StepFrames(1);
        UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->topRectTrans, nullptr);
        EXPECT_FLOAT_EQ(w->topRectTrans->offsetMax().y, c.expected);
        EXPECT_FLOAT_EQ(w->topRectTrans->offsetMax().x, 0.0f);
    }
}

TEST_F(UIWindowBaseTest, LocalisedTextsTakeTheTextOfTheirCode) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    auto* label = w->uiRoot->Find("Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, Quendra::I18N::T("UI_COMMON_OK"));
    // If the lookup merely gave "hello" back, the check above could pass without any translation.
    // This one rules that out.
    EXPECT_NE(label->text, "hello");
}

TEST_F(UIWindowBaseTest, ADelayOutlivesTheCloseButNotTheDestruction) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    int fired = 0;
    w->Delay(0.5, [&] { ++fired; });
    // The window is only hidden, and its pending delay still fires. A delayed function must
    // therefore cope with a closed window.
    mgr->CloseUIWindow(w, false);
    eng->StepSeconds(0.6);
    EXPECT_EQ(fired, 1);

    w = mgr->OpenUIWindow(kNormal, false);
    w->Delay(0.5, [&] { ++fired; });
    // Adding 100 per tick keeps the two timers apart in one number. After the destruction a stray
    // delay would give 2 and a stray interval at least 101.
    rx::Subscription every = w->Interval(0.1, [&] { fired += 100; });
    mgr->DestroyUI(w);
    eng->StepSeconds(0.6);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(every.IsDisposed());
}

TEST_F(UIWindowBaseTest, SendNotificationGoesThroughTheFacade) {
    struct Catch : mvc::Mediator {
        Catch() : mvc::Mediator("Catch") {}
        std::vector<std::string> ListNotificationInterests() const override { return {"test.note"}; }
        // The three outcomes can be told apart: 0 means never called, -1 means a body that is not
        // an int, and 42 means it arrived whole.
        void HandleNotification(const mvc::Notification& n) override { got = mvc::BodyOr<int>(n, -1); }
        int got = 0;
    };
    auto c = std::make_shared<Catch>();
    Quendra::GameFacade::Instance()->RegisterMediator(c);
    mgr->OpenUIWindow(kNormal, false)->SendNotification("test.note", 42);
    EXPECT_EQ(c->got, 42);
}

TEST_F(UIWindowBaseTest, CallbacksChainInOrderAndRemoveByIdentity) {
    using Quendra::UI::UICallBack;
    std::string out;
    UICallBack a = [&](UIWindowBase*, const UIObjs&) { out += "a"; };
    UICallBack b = [&](UIWindowBase*, const UIObjs&) { out += "b"; };
    // The same callback may stand in a chain more than once, and each place is called. Removing it
    // takes out one place, from the end, so "aba" becomes "ab".
    UICallBack chain = a + b + a;
    chain(nullptr, {});
    EXPECT_EQ(out, "aba");
    EXPECT_TRUE(chain.Remove(a));  // the last "a"
    out.clear();
    chain(nullptr, {});
    EXPECT_EQ(out, "ab");
    // It does the same as the first callback but was made separately. Removal goes by identity, so
    // whoever wants to unsubscribe has to keep the callback that was registered.
    UICallBack lookalike = [&](UIWindowBase*, const UIObjs&) { out += "a"; };
    EXPECT_FALSE(chain.Remove(lookalike));
    EXPECT_EQ(chain.Count(), 2u);
    EXPECT_FALSE(UICallBack(nullptr));
}

TEST_F(UIWindowBaseTest, RemovingSubscriptionsThatWereNeverMadeIsReported) {
    using namespace Quendra::UI;
    UICallBack cb = [](UIWindowBase*, const UIObjs&) {};
    testing::internal::CaptureStderr();
    UISystemEvent::RemoveEvent("Nobody", UIEvent::OnOpen, cb);
    // Erasing the whole entry for OnHide makes the removal below meet a missing event and not just
    // an unknown callback.
    UISystemEvent::s_allUIEvents().erase(UIEvent::OnHide);
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnHide, cb);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("RemoveEvent 不存在的事件！ UIName Nobody UIEvent OnOpen"), std::string::npos) << err;
    EXPECT_NE(err.find("RemoveAllUIEvent don't exits: OnHide"), std::string::npos) << err;
}

TEST_F(UIWindowBaseTest, PerWindowSubscriptionsFollowTheObjectName) {
    using namespace Quendra::UI;
    int mine = 0;
    UICallBack cb = [&](UIWindowBase*, const UIObjs&) { ++mine; };
    // The key is the object's name, without the "Quendra.UI." that the class name used for opening
    // has.
    UISystemEvent::RegisterEvent("TestPopupWindow", UIEvent::OnOpen, cb);
    mgr->OpenUIWindow(kNormal, false);
    EXPECT_EQ(mine, 0);
    mgr->OpenUIWindow(kPopup, false);
    EXPECT_EQ(mine, 1);
    UISystemEvent::RemoveEvent("TestPopupWindow", UIEvent::OnOpen, cb);
    // The popup is still open, but opening it again runs OnOpen again. A count that stays at 1 is
    // thus due to the removal.
    mgr->OpenUIWindow(kPopup, false);
    EXPECT_EQ(mine, 1);
}

TEST_F(UIWindowBaseTest, PositionsConvertByTheScaleOfTheLayerRoot) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    // The two axes get different scales so that a mix-up would show. Towards the UI the position
    // is divided: 1 / 0.01 = 100 and 2 / 0.02 = 100. The way back multiplies: 100 * 0.01 = 1 and
    // 100 * 0.02 = 2.
    root->transform()->SetLocalScale({0.01f, 0.02f, 1});
    engine::Vector3 ui = w->WorldPosToUIPos({1, 2, 3}, "UIRoot");
    EXPECT_FLOAT_EQ(ui.x, 100);
    EXPECT_FLOAT_EQ(ui.y, 100);
    EXPECT_FLOAT_EQ(ui.z, 3);
    engine::Vector3 world = w->UIPosToWorldPos({100, 100, 3});
    EXPECT_FLOAT_EQ(world.x, 1);
    EXPECT_FLOAT_EQ(world.y, 2);
}
