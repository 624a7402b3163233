/*
 * Drives the window manager through whole open, close, reopen and destroy cycles and compares the
 * order of hooks, events and callbacks with exact expected lists. Hooks and callbacks write into
 * one shared text log, and NoteAllEvents adds the system events to it as "event:" entries. A test
 * that looks at one step therefore brings the windows into position first, clears the log, and
 * only then acts. Animations advance when a test steps the engine, so what is checked before a
 * step is the state in the middle of an animation. The remaining tests cover the stacks, the
 * layers, the touch shield, mediators and failures that the manager has to survive.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "frame/ui/UIHelper.h"

using namespace uitest;
using Quendra::UI::UIObjs;
using Quendra::UI::UIType;
using Quendra::UI::UIWindowBase;
using Status = Quendra::UI::UIWindowBase::WindowStatus;

namespace {

using UIManagerTest = UiTest;

const char* kNormal = "Quendra.UI.TestNormalWindow";
const char* kPopup = "Quendra.UI.TestPopupWindow";
const char* kGame = "Quendra.UI.TestGameWindow";
const char* kUpper = "Quendra.UI.TestUpperWindow";

// The entry holds the number of arguments and not their values, so "callback:2" shows both that
// the callback ran and that two arguments reached it. The text is captured by value because an
// animated open or close calls back long after the caller's temporary string is gone.
Quendra::UI::UICallBack NoteCallback(const std::string& what) {
    return [what](UIWindowBase*, const UIObjs& objs) { Note(what + ":" + std::to_string(objs.size())); };
}

}  // namespace

TEST_F(UIManagerTest, FirstOpenRunsCreationThenOpeningThenTheAnimationAndTheCallbackLast) {
    NoteAllEvents();
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, true, NoteCallback("callback"), {1, 2});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->UIClassName(), kNormal);
    EXPECT_EQ(w->windowStatus, Status::OpenAnim);
    // The list ends at EnterAnim because no time has been stepped yet. The completion entries and
    // the callback may not show up before the step below.
    std::vector<std::string> opening = {
        "Mediator.OnRegister", "NotchScreenAdpater", "event:OnInit", "OnInit", "Hide", "Show",
        "event:OnOpen",        "OnOpen",             "UpdateI18NText", "SkinUpdate", "event:OnOpened",
        "event:OnStartEnterAnim", "EnterAnim"};
    EXPECT_EQ(Log(), opening);
    // Stacked and filed as open before the animation ends.
    EXPECT_EQ(mgr->StackManager()->normalStack.size(), 1u);
    EXPECT_EQ(mgr->GetUI(kNormal), w);
    EXPECT_FALSE(mgr->GetIsExitsHide(kNormal));

    // One second outlasts the animation. The same vector is extended and the whole log compared
    // again, so an earlier hook that ran a second time would fail here too.
    eng->StepSeconds(1.0);
    opening.insert(opening.end(), {"event:OnCompleteEnterAnim", "OnCompleteEnterAnim", "callback:2"});
    EXPECT_EQ(Log(), opening);
    EXPECT_EQ(w->windowStatus, Status::Open);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
}

TEST_F(UIManagerTest, OpenWithoutAnimationFinishesInsideTheCall) {
    NoteAllEvents();
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false, NoteCallback("callback"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowStatus, Status::Open);
    auto tail = LogFrom("event:OnOpened");
    // Skipping the animation leaves out OnStartEnterAnim and EnterAnim, but the completion event
    // and hook still run. Code that hangs on OnCompleteEnterAnim therefore works for both ways of
    // opening.
    EXPECT_EQ(tail, (std::vector<std::string>{"event:OnOpened", "event:OnCompleteEnterAnim", "OnCompleteEnterAnim", "callback:0"}));
}

TEST_F(UIManagerTest, AnimatedCloseRunsTheCallbackAfterTheAnimationAndBeforeOnClose) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    NoteAllEvents();
    // Clearing drops what the opening wrote, so the list below holds the close alone.
    Log().clear();
    mgr->CloseUIWindow(w, true, NoteCallback("callback"), {std::string("x")});
    EXPECT_EQ(w->windowStatus, Status::CloseAnim);
    EXPECT_EQ(mgr->GetUI(kNormal), nullptr);  // leaves the open map as soon as the close starts
    // The object has to stay active while the exit animation plays. It is switched off by Hide,
    // which comes after the callback and OnClose in the list below.
    EXPECT_TRUE(w->gameObject()->activeSelf());
    eng->StepSeconds(1.0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event:OnStartExitAnim", "ExitAnim", "event:OnCompleteExitAnim",
                                               "OnCompleteExitAnim", "callback:1", "event:OnClose", "OnClose", "Hide",
                                               "event:OnClosed"}));
    EXPECT_EQ(w->windowStatus, Status::Close);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_TRUE(mgr->GetIsExitsHide(kNormal));
    EXPECT_TRUE(mgr->StackManager()->normalStack.empty());
}

TEST_F(UIManagerTest, CloseWithoutAnimationRunsEverythingInTheCallCallbackFirst) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    NoteAllEvents();
    Log().clear();
    mgr->CloseUIWindow(w, false, NoteCallback("callback"));
    // Unlike an open without animation, a close without one sends no animation entries at all, not
    // even the completion ones. Code that must run on each close belongs in OnClose, not in
    // OnCompleteExitAnim.
    EXPECT_EQ(Log(), (std::vector<std::string>{"callback:0", "event:OnClose", "OnClose", "Hide", "event:OnClosed"}));
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, ReopeningAClosedWindowShowsTheSameObjectWithoutCreatingIt) {
    UIWindowBase* first = mgr->OpenUIWindow(kNormal, false);
    mgr->CloseUIWindow(first, false);
    Log().clear();
    UIWindowBase* again = mgr->OpenUIWindow(kNormal, false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "OnInit"), 0);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Mediator.OnRegister"), 0);
    // On a first opening Hide comes before Show and the creation hooks come before both. Show as
    // the very first entry means that the whole creation part was skipped.
    EXPECT_EQ(Log().front(), "Show");
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
}

TEST_F(UIManagerTest, OpeningAnOpenWindowAgainRunsOnOpenAgainAndStacksItTwice) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    Log().clear();
    EXPECT_EQ(mgr->OpenUIWindow(kNormal, true, NoteCallback("second")), w);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "OnOpen"), 1);
    // Each open pushes an entry without looking for an earlier one, so one window stands in the
    // stack twice. The single close below takes off one entry, from 2 to 1.
    EXPECT_EQ(mgr->StackManager()->normalStack.size(), 2u);
    // The window was open already, yet the second open was asked for with animation, so its
    // callback again waits until that has played.
    eng->StepSeconds(1.0);
    EXPECT_EQ(Log().back(), "second:0");
    mgr->CloseUIWindow(w, false);
    EXPECT_EQ(mgr->StackManager()->normalStack.size(), 1u);
}

TEST_F(UIManagerTest, ClosingByClassNameDoesNothingForHiddenOrUnmadeWindows) {
    mgr->CloseUIWindow(std::string(kPopup), false);  // never made
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    mgr->CloseUIWindow(w, false);
    Log().clear();
    mgr->CloseUIWindow(std::string(kNormal), true);  // hidden
    // The close asked for an animation, so time is stepped before the log is read. An exit
    // animation started by mistake would otherwise go unnoticed.
    eng->StepSeconds(1.0);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(mgr->GetIsExitsHide(kNormal));
}

TEST_F(UIManagerTest, TheGenericFormsUseTheFullClassName) {
    auto* w = mgr->OpenUIWindow<TestPopupWindow>(nullptr, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mgr->GetUI<TestPopupWindow>(), w);
    // With the popup open, the lookup for the other type must still give null. This shows that the
    // type picks the window and not merely that something is open.
    EXPECT_EQ(mgr->GetUI<TestNormalWindow>(), nullptr);
    EXPECT_EQ(mgr->GetOpenedUIs(), 1);
    mgr->CloseUIWindow<TestPopupWindow>(false);
    EXPECT_EQ(mgr->GetOpenedUIs(), 0);
}

TEST_F(UIManagerTest, WindowsAreStackedPerLayerAndUpperAndGameWindowsAreNot) {
    auto* n = mgr->OpenUIWindow(kNormal, false);
    auto* p = mgr->OpenUIWindow(kPopup, false);
    mgr->OpenUIWindow(kGame, false);
    mgr->OpenUIWindow(kUpper, false);
    auto* stacks = mgr->StackManager();
    EXPECT_EQ(stacks->GetLastUI(UIType::Normal), n);
    EXPECT_EQ(stacks->GetLastUI(UIType::PopUp), p);
    // Upper and GameUI each have an open window here and still give null, because their windows
    // are not stacked. Fixed gives null with nothing opened in it, so a null from GetLastUI does
    // not mean that a layer is empty.
    EXPECT_EQ(stacks->GetLastUI(UIType::Upper), nullptr);
    EXPECT_EQ(stacks->GetLastUI(UIType::GameUI), nullptr);
    EXPECT_EQ(stacks->GetLastUI(UIType::Fixed), nullptr);
    // The open map is checked at once and the stack only after a second, as this call names no
    // animation flag and a close may still be playing.
    stacks->CloseLastUIWindow(UIType::PopUp);
    EXPECT_EQ(mgr->GetUI(kPopup), nullptr);
    eng->StepSeconds(1.0);
    EXPECT_TRUE(stacks->popupStack.empty());
}

TEST_F(UIManagerTest, EachLayerHasItsParentAndOnlyGameWindowsKeepTheirPlace) {
    struct Case {
        const char* cls;
        const char* parent;
    };
    for (Case c : {Case{kNormal, "Normal"}, Case{kPopup, "PopUp"}, Case{kUpper, "Upper"}, Case{kGame, "GameUI"}}) {
        SCOPED_TRACE(c.cls);
        UIWindowBase* w = mgr->OpenUIWindow(c.cls, false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->gameObject()->parent()->name(), c.parent);
        EXPECT_EQ(w->transform()->localScale(), engine::Vector3(1, 1, 1));
        // Together with anchors from (0, 0) to (1, 1), a size delta of zero makes a window exactly
        // as large as its parent.
        EXPECT_EQ(w->transform()->sizeDelta(), engine::Vector2(0, 0));
        if (std::string(c.parent) == "GameUI") {
            // Its template position (120, -40, 7) stays, but for the depth.
            EXPECT_EQ(w->transform()->localPosition(), engine::Vector3(120, -40, 0));
        } else {
            EXPECT_EQ(w->transform()->anchorMin(), engine::Vector2(0, 0));
            EXPECT_EQ(w->transform()->anchorMax(), engine::Vector2(1, 1));
            EXPECT_EQ(w->transform()->anchoredPosition3D(), engine::Vector3(0, 0, w->posZ));
            // The last sibling is drawn over the others of its layer. The size is cast before the
            // subtraction, so the sum is done in signed numbers: one child gives index 0.
            EXPECT_EQ(w->gameObject()->GetSiblingIndex(), static_cast<int>(w->gameObject()->parent()->children().size()) - 1);
        }
    }
}

TEST_F(UIManagerTest, LayerRecordsAreFoundByKeyAndMissingOnesRaise) {
    auto* layers = mgr->LayerManager();
    // Addresses are compared, so the lookup has to hand out the record in the list itself and not
    // a copy of it.
    EXPECT_EQ(&layers->GetUICameraDataByKey(""), &layers->uiCameraList.front());
    EXPECT_EQ(layers->GetUICameraDataByKey("UIRoot").key, "UIRoot");
    EXPECT_THROW(layers->GetUICameraDataByKey("Elsewhere"), std::runtime_error);
    std::vector<Quendra::UI::UICameraData> none;
    // Swapping leaves the manager with an empty list and keeps the records in the local vector.
    // The second swap at the end of the test puts them back for whatever runs after it.
    std::swap(none, layers->uiCameraList);
    try {
        layers->GetUICameraDataByKey("");
        // Reached only if the call returned normally. ADD_FAILURE records the failure without
        // leaving the test, so the records are still swapped back.
        ADD_FAILURE() << "no record must raise";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "UICameraList is null ! ");
    }
    std::swap(none, layers->uiCameraList);
}

TEST_F(UIManagerTest, TouchLockCountsNeverGoBelowZeroSoTheShieldAlwaysBlocksWhileLocked) {
    engine::GameObject* shield = mgr->touchShield;
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->activeSelf());
    // What one operation must leave behind: the lock count and whether the shield is active. The
    // rows build on each other, so their order matters.
    struct Step {
        const char* op;
        int count;
        bool shown;
    };
    // The fifth row unlocks at 0 and has to stay at 0. Had the count gone to -1, the lock after it
    // would only reach 0 and the shield would stay hidden although touch is locked. The force row
    // drops a count of 2 straight to 0, where a plain unlock would leave 1.
    const Step steps[] = {{"lock", 1, true},   {"lock", 2, true},   {"unlock", 1, true}, {"unlock", 0, false},
                          {"unlock", 0, false}, {"lock", 1, true},  {"lock", 2, true},   {"force", 0, false},
                          {"unlock", 0, false}, {"lock", 1, true}};
    for (const Step& s : steps) {
        std::string op = s.op;
        if (op == "lock") mgr->LockTouch();
        else if (op == "unlock") mgr->UnlockTouch();
        else mgr->ForceUnlockTouch();
        EXPECT_EQ(mgr->LockTouchCount(), s.count) << op;
        EXPECT_EQ(shield->activeSelf(), s.shown) << op;
    }
}

TEST_F(UIManagerTest, TheShieldSwallowsTapsOnWindowsBelowIt) {
    auto* dialogWin = mgr->OpenUIWindow("Quendra.UI.CommonTipsDialog", false);
    ASSERT_NE(dialogWin, nullptr);
    mgr->LockTouch();
    // The same tap is made twice, locked and unlocked. The second one closes the dialog, which
    // proves that the first failed because of the shield and not because the button was missed.
    Tap(dialogWin->gameObject()->Find("UIRoot/OkBtn"));
    EXPECT_EQ(mgr->GetUI("Quendra.UI.CommonTipsDialog"), dialogWin);
    mgr->UnlockTouch();
    Tap(dialogWin->gameObject()->Find("UIRoot/OkBtn"));
    EXPECT_EQ(mgr->GetUI("Quendra.UI.CommonTipsDialog"), nullptr);
}

TEST_F(UIManagerTest, AMediatorLivesFromCreationToDestructionAndWindowsWithoutOneWorkToo) {
    auto* facade = Quendra::GameFacade::Instance();
    UIWindowBase* n = mgr->OpenUIWindow(kNormal, false);
    EXPECT_TRUE(facade->HasMediator("TestNormalWindowMediator"));
    mgr->CloseUIWindow(n, false);
    EXPECT_TRUE(facade->HasMediator("TestNormalWindowMediator"));  // hiding keeps it
    Log().clear();
    mgr->DestroyUI(n);
    EXPECT_FALSE(facade->HasMediator("TestNormalWindowMediator"));
    // The window was closed before, so destroying it writes no OnClose or Hide, only the removal
    // of its mediator.
    EXPECT_EQ(Log(), std::vector<std::string>{"Mediator.OnRemove"});
    EXPECT_FALSE(mgr->GetIsExitsHide(kNormal));
    // GetIsExitsHide is false right after the destruction, while the map itself is read only after
    // a frame has passed.
    eng->StepFrames(1);
    EXPECT_EQ(mgr->HiddenUIs().count(kNormal), 0u);

    UIWindowBase* p = mgr->OpenUIWindow(kPopup, false);
    EXPECT_FALSE(facade->HasMediator("TestPopupWindowMediator"));
    mgr->CloseUIWindow(p, false);
    mgr->DestroyUI(p);
    eng->StepFrames(1);
    EXPECT_EQ(mgr->GetHideUI(kPopup), nullptr);
    // A destroyed window is made afresh on its next opening, with a new mediator.
    UIWindowBase* again = mgr->OpenUIWindow(kNormal, false);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(facade->HasMediator("TestNormalWindowMediator"));
}

TEST_F(UIManagerTest, AThrowingSubscriptionIsLoggedAndTheWindowStillOpens) {
    // This subscription covers OnOpen for all windows and is dispatched ahead of the window's own
    // OnOpen. Finding that hook in the log below shows that the exception did not get out of the
    // dispatch.
    Quendra::UI::UISystemEvent::RegisterAllUIEvent(Quendra::UI::UIEvent::OnOpen, [](UIWindowBase*, const UIObjs&) {
        throw std::runtime_error("analytics down");
    });
    testing::internal::CaptureStderr();
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("UISystemEvent Dispatch error:analytics down"), std::string::npos) << err;
    EXPECT_NE(std::find(Log().begin(), Log().end(), "OnOpen"), Log().end());
    EXPECT_EQ(w->windowStatus, Status::Open);
}

TEST_F(UIManagerTest, AThrowingOnOpenIsCaughtAndTheOpenGoesOn) {
    // The flag can only be set on an existing object, so the window is opened and closed once
    // first. The next open reuses the object and meets the flag.
    auto* w = static_cast<LoggingWindow*>(mgr->OpenUIWindow(kNormal, false));
    mgr->CloseUIWindow(w, false);
    w->throwOnOpen = true;
    NoteAllEvents();
    Log().clear();
    EXPECT_EQ(mgr->OpenUIWindow(kNormal, false), w);
    // Index 3 counts from OnOpen itself: OnOpen, UpdateI18NText, SkinUpdate, event:OnOpened. The
    // steps behind the throwing hook must all still run.
    EXPECT_EQ(LogFrom("OnOpen").at(3), "event:OnOpened");
    EXPECT_EQ(w->windowStatus, Status::Open);
}

TEST_F(UIManagerTest, DispatchToANullWindowIsReported) {
    testing::internal::CaptureStderr();
    Quendra::UI::UISystemEvent::Dispatch(nullptr, Quendra::UI::UIEvent::OnOpen);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Dispatch UI is null!"), std::string::npos);
}

TEST_F(UIManagerTest, RefreshRunsTheSubscriptionFirstThenTheWindowWithTheArgumentsUnchanged) {
    UIWindowBase* w = mgr->OpenUIWindow(kNormal, false);
    NoteAllEvents();
    Log().clear();
    w->Refresh({1, std::string("two"), 3.0});
    // The arguments are an int, a string and a double, and the hook must count three of them.
    EXPECT_EQ(Log(), (std::vector<std::string>{"event:OnRefresh", "OnRefresh:3"}));
}

TEST_F(UIManagerTest, WindowsThatCannotBeMadeGiveNone) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(mgr->OpenUIWindow("Quendra.UI.NoSuchWindow"), nullptr);
    EXPECT_EQ(mgr->OpenUIWindow(""), nullptr);
    // Configured, but its template comes with a later part of the game.
    EXPECT_EQ(mgr->OpenUIWindow("Quendra.UI.WheelView"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Quendra.UI.NoSuchWindow"), std::string::npos) << err;
    EXPECT_NE(err.find("prefab_wheel_view.prefab"), std::string::npos) << err;
    // A failed open must leave nothing behind in either map, or a later lookup would find a window
    // that was never made.
    EXPECT_EQ(mgr->GetOpenedUIs(), 0);
    EXPECT_TRUE(mgr->HiddenUIs().empty());
}

TEST_F(UIManagerTest, SkinUpdateReachesOpenWindowsOnly) {
    UIWindowBase* a = mgr->OpenUIWindow(kNormal, false);
    mgr->OpenUIWindow(kPopup, false);
    mgr->CloseUIWindow(a, false);
    Log().clear();
    mgr->SkinUpdate();
    // The entry carries no window name, so the proof lies in the number: two windows exist, one is
    // hidden, and one entry is written.
    EXPECT_EQ(Log(), std::vector<std::string>{"SkinUpdate"});
}

TEST_F(UIManagerTest, GetRealGameSizeIsTheRootRectangle) {
    EXPECT_EQ(mgr->GetRealGameSize(), engine::Vector2(1080, 1920));
    // Without a root node the size is zero in both directions, so callers that divide by it have
    // to check first.
    mgr->uiRootNode = nullptr;
    EXPECT_EQ(mgr->GetRealGameSize(), engine::Vector2(0, 0));
}

TEST_F(UIManagerTest, DestroyAllEmptiesBothMaps) {
    UIWindowBase* a = mgr->OpenUIWindow(kNormal, false);
    mgr->OpenUIWindow(kPopup, false);
    // One window is hidden and one stays open, so each map has something to lose.
    mgr->CloseUIWindow(a, false);
    mgr->DestroyAllUI();
    EXPECT_EQ(mgr->GetOpenedUIs(), 0);
    EXPECT_TRUE(mgr->HiddenUIs().empty());
    // The maps are empty at once, but the objects are looked for under their layers only after a
    // frame.
    eng->StepFrames(1);
    EXPECT_EQ(root->Find("Normal")->children().size(), 0u);
    EXPECT_EQ(root->Find("PopUp")->children().size(), 0u);
}
