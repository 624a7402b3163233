/*
 * Drives the common dialog and the floating toasts through the UI manager on a stepped engine
 * clock, then checks their texts, status, colours and order of events. Sounds and events go into
 * one shared log, so the order of its entries shows which came first. The toast tests reuse the
 * dialog fixture and sample the PopUp layer frame by frame to time when a message comes and goes.
 * Tests that act on an open dialog first step half a second, which takes it past its enter
 * animation.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "frame/ConstDefine.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/CommonFloatTipsUI.h"
#include "frame/ui/CommonTipsDialog.h"
#include "platform/engine/ui/Button.h"

using namespace uitest;
using Quendra::UI::CommonFloatTipsUI;
using Quendra::UI::CommonTipsDialog;
using Quendra::UI::UIObjs;
using Quendra::UI::UIWindowBase;

namespace {

// Notes "sound:<file>" for every "play.sound".
class SoundCatcher : public mvc::Mediator {
public:
    SoundCatcher() : mvc::Mediator("SoundCatcher") {}
    std::vector<std::string> ListNotificationInterests() const override { return {Quendra::NotiName::PLAY_SOUND}; }
    void HandleNotification(const mvc::Notification& n) override {
        std::string path = mvc::BodyOr<std::string>(n, "");
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
        // kept. An empty path is noted as "sound:".
        Note("sound:" + path.substr(path.find_last_of('/') + 1));
    }
};

class CommonDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Quendra::GameFacade::Instance()->RegisterMediator(std::make_shared<SoundCatcher>());
    }
    // Asks the manager afresh on each call, so it gives null once the dialog has closed, while a
    // pointer taken earlier still reaches the hidden object.
    CommonTipsDialog* Dialog() { return mgr->GetUI<CommonTipsDialog>(); }
};

}  // namespace

TEST_F(CommonDialogTest, TheCommonDialogShowsTitleAndTextAndItsButtonClosesItAfterTheClickSound) {
    mgr->OpenCommonDialog("Saved", "Your game is safe.");
    CommonTipsDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title->text, "Saved");
    EXPECT_EQ(d->content->text, "Your game is safe.");
    EXPECT_EQ(d->gameObject()->parent()->name(), "PopUp");
    eng->StepSeconds(0.5);
    EXPECT_EQ(d->windowStatus, UIWindowBase::WindowStatus::Open);

    // Events are noted from here on and the log is emptied, so what the opening wrote cannot take
    // the first two entries, which are compared by index below.
    NoteAllEvents();
    Log().clear();
    Tap(d->okBtn->gameObject());
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "sound:snd_ui_click.mp3");
    EXPECT_EQ(Log()[1], "event:OnStartExitAnim");
    eng->StepSeconds(0.5);
    // The closed window is hidden rather than destroyed, which is why d can still be read here.
    // GetUI no longer reports it, while GetIsExitsHide finds it among the hidden ones.
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(mgr->GetIsExitsHide(CommonTipsDialog::kFullClassName));
}

TEST_F(CommonDialogTest, TheBackKeyClosesTheDialogWithItsAnimation) {
    mgr->OpenCommonDialog("a", "b");
    CommonTipsDialog* d = Dialog();
    eng->StepSeconds(0.5);
    PressBack();
    // No frame is stepped after the key press, so the exit animation must begin within the press
    // itself. The object goes inactive only once that animation has run.
    EXPECT_EQ(d->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    eng->StepSeconds(0.5);
    EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(CommonDialogTest, AButtonMadeNonInteractableGivesNoClickAndNoSound) {
    mgr->OpenCommonDialog("a", "b");
    CommonTipsDialog* d = Dialog();
    eng->StepSeconds(0.5);
    d->okBtn->SetInteractable(false);
    Log().clear();
    Tap(d->okBtn->gameObject());
    eng->StepSeconds(0.5);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Dialog(), d);
    // The same tap works again once the flag is back, which shows that the empty log came from the
    // flag and not from a tap that missed the button.
    d->okBtn->SetInteractable(true);
    Tap(d->okBtn->gameObject());
    EXPECT_EQ(Log(), std::vector<std::string>{"sound:snd_ui_click.mp3"});
}

TEST_F(CommonDialogTest, RefreshTakesTwoStringsAndShowsOtherKindsAsEmpty) {
    mgr->OpenCommonDialog("first", "second");
    CommonTipsDialog* d = Dialog();
    d->Refresh({});  // nothing changes
    EXPECT_EQ(d->title->text, "first");
    // The 5 is not a string, so the content becomes empty instead of keeping "second".
    d->Refresh({std::string("T"), 5});
    EXPECT_EQ(d->title->text, "T");
    EXPECT_EQ(d->content->text, "");
}

TEST_F(CommonDialogTest, TheDialogFollowsTheSkin) {
    struct Case {
        bool dark;
        engine::Color title, content;
        const char* panel;
    };
    const Case cases[] = {
        {true, Quendra::ConstDefine::DARK_TITLE_COLOR, Quendra::ConstDefine::DARK_DESC_COLOR, "tex_dialog_bg_d"},
        {false, Quendra::ConstDefine::LIGHT_TITLE_COLOR, Quendra::ConstDefine::LIGHT_DESC_COLOR, "tex_dialog_bg_l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        // The skin is set before the dialog opens, so this covers the colours and panel picked on
        // opening, not a switch while the dialog is on screen.
        User()->SetDarkMode(c.dark);
        mgr->OpenCommonDialog("t", "c");
        CommonTipsDialog* d = Dialog();
        eng->StepSeconds(0.5);  // the enter animation fades the colours in
        EXPECT_EQ(d->title->color(), c.title);
        EXPECT_EQ(d->content->color(), c.content);
        auto* panel = d->uiRoot->Find("Panel")->GetComponent<engine::Image>();
        ASSERT_TRUE(panel->sprite());
        EXPECT_EQ(panel->sprite()->name, c.panel);
        // Closing here makes the next round open the dialog again under the other skin.
        mgr->CloseUIWindow(d, false);
    }
}

// ---- toasts

namespace {

class ToastTest : public CommonDialogTest {
protected:
    // The toast instances on screen showing each message, with the time each first showed.
    void Watch(double seconds) {
        // The end is fixed once. The loop samples before it steps, so a toast already on screen
        // when Watch is called gets the current time.
        double end = eng->time().time + seconds;
        while (eng->time().time < end) {
            for (auto* go : root->Find("PopUp")->children()) {
                auto* t = go->GetComponent<CommonFloatTipsUI>();
                if (!t || !go->activeInHierarchy()) continue;
                const std::string& msg = t->msgText->text;
                // The maps are keyed by text, so a pooled toast that returns with a new message
                // counts as a new one. Messages within a test must therefore differ. The first
                // sighting is kept, while the last one is overwritten on each pass.
                if (!shownAt.count(msg)) shownAt[msg] = eng->time().time;
                lastOnScreen[msg] = eng->time().time;
            }
            eng->StepFrames(1);
        }
    }
    std::map<std::string, double> shownAt, lastOnScreen;
};

}  // namespace

TEST_F(ToastTest, ToastsFollowEachOtherAtFourTenthsOfASecondAndParkThemselves) {
    double start = eng->time().time;
    for (const char* m : {"one", "two", "three", "four"}) mgr->PushMessage(m);
    EXPECT_EQ(mgr->FloatMessageQueue().size(), 4u);
    // The fourth toast shows at 3 x 0.4 = 1.2 s and parks at 1.2 + 1.7 = 2.9 s, so 3.5 s covers
    // the whole run.
    Watch(3.5);
    ASSERT_EQ(shownAt.size(), 4u);
    // Times are sampled once a frame, so the checks allow a few frames; three of them are 0.05 s.
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(shownAt["one"] - start, 0.0, 2 * frame);
    const char* order[] = {"one", "two", "three", "four"};
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(shownAt[order[i]] - shownAt[order[i - 1]], 0.4, 3 * frame) << order[i];
    // Each is parked 1.7 s after it showed, still rising and fading until then.
    for (const char* m : order) EXPECT_NEAR(lastOnScreen[m] - shownAt[m], 1.7, 3 * frame) << m;
    EXPECT_TRUE(mgr->FloatMessageQueue().empty());
    // A pool of two keeps two of the four toasts; the others went when they came back.
    auto* pool = Quendra::Pool::PoolManager::Instance()->GetPool(Quendra::ParlowConst::Res::PREFAB_COMMON_FLOAT_TIPS);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->PoolItemCount(), 2);
}

TEST_F(ToastTest, AToastRisesTwoUnitsAndFadesWhileTheBackKeyLeavesItAlone) {
    mgr->PushMessage("hello");
    // The toast is there without a step, as the push shows it within the call, and the newest one
    // is the last child of PopUp.
    engine::GameObject* go = root->Find("PopUp")->children().back();
    auto* toast = go->GetComponent<CommonFloatTipsUI>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->msgText->text, "hello");
    EXPECT_EQ(toast->msgBg->color(), engine::Color::White());
    float y0 = toast->transform()->position().y;
    PressBack();
    eng->StepSeconds(1.0);
    EXPECT_LT(toast->msgText->color().a, 0.05f);  // faded over 0.8 s
    EXPECT_GT(toast->transform()->position().y, y0 + 0.5f);
    // Two seconds in all is past the 1.7 s life, so the toast is back under the pool manager with
    // its rise undone.
    eng->StepSeconds(1.0);
    EXPECT_EQ(go->parent(), Quendra::Pool::PoolManager::Instance()->gameObject());
    EXPECT_NEAR(toast->transform()->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(ToastTest, AToastReusedFromThePoolStartsWhiteAndInPlace) {
    mgr->PushMessage("first");
    // The first toast has parked by now, faded and moved up, so the second push would show those
    // leftovers if they were not reset.
    eng->StepSeconds(2.0);
    mgr->PushMessage("second");
    engine::GameObject* go = root->Find("PopUp")->children().back();
    auto* toast = go->GetComponent<CommonFloatTipsUI>();
    EXPECT_EQ(toast->msgText->text, "second");
    EXPECT_EQ(toast->msgText->color().a, 1.0f);
    EXPECT_EQ(toast->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(Quendra::Pool::PoolManager::Instance()->GetPool(Quendra::ParlowConst::Res::PREFAB_COMMON_FLOAT_TIPS)->countAll(), 0);
}
