/*
 * Runs the full-screen advertisement window from opening to its report back to the local ad
 * network. OnRefresh takes the format and length and arms the window, Update counts down, and the
 * end comes through Finish or, when something else closes the window, through OnClose. The active
 * flag is shared by these paths and is cleared by whichever comes first, so one showing reports
 * its closing once.
 */
#include "AdOverlayView.h"

#include "frame/I18N.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "platform/engine/Engine.h"

namespace Quendra::UI {

namespace {

std::string WithSeconds(const std::string& text, int seconds) {
    std::string out = text;
    const std::string n = std::to_string(seconds);
    // The search resumes behind the inserted number, so the loop ends and every placeholder is
    // filled: "%n1% s" with 5 becomes "5 s".
    for (auto at = out.find("%n1%"); at != std::string::npos; at = out.find("%n1%", at + n.size()))
        out.replace(at, 4, n);
    return out;
}

struct Registrar {
    Registrar() { RegisterAdWindows(); }
} gRegistrar;

}  // namespace

void RegisterAdWindows() { AdOverlayView::RegisterType(); }

void AdOverlayView::OnOpen() { UIWindowBase::OnOpen(); }

void AdOverlayView::OnRefresh(const UIObjs& args) {
    // The casts need exactly an int and a double; a missing argument or one of another type leaves
    // the earlier value in place.
    if (args.size() >= 1)
        if (const int* f = std::any_cast<int>(&args[0])) mFormat = static_cast<ads::AdFormat>(*f);
    if (args.size() >= 2)
        if (const double* s = std::any_cast<double>(&args[1])) mLeft = *s;
    mDone = false;
    mActive = true;
    if (kindText)
        kindText->SetText(I18N::T(mFormat == ads::AdFormat::Rewarded ? "UI_AD_STANDIN_REWARDED" : "UI_AD_STANDIN_INTER"));
    ShowCountdown();
}

void AdOverlayView::ShowCountdown() {
    if (!countdownText) return;
    if (mDone) {
        countdownText->SetText(I18N::T("UI_AD_STANDIN_EARNED"));
        return;
    }
    // Rounds up, so 4.2 shows 5 and 0 appears only when time is out. The tiny subtraction keeps a
    // rounding error such as 3.0000000001 from showing 4.
    const int left = static_cast<int>(std::ceil(mLeft - 1e-9));
    const char* key = mFormat == ads::AdFormat::Rewarded ? "UI_AD_STANDIN_REWARD_IN" : "UI_AD_STANDIN_CLOSES_IN";
    countdownText->SetText(WithSeconds(I18N::T(key), std::max(left, 0)));
}

void AdOverlayView::Update() {
    UIWindowBase::Update();
    if (!mActive || mDone) return;
    mLeft -= engine::Engine::Current().time().deltaTime;
    if (mLeft > 0) {
        ShowCountdown();
        return;
    }
    mLeft = 0;
    mDone = true;
    // An interstitial ends itself here. A rewarded one stays open with mDone set, and the player's
    // close click then passes that on as watched.
    if (mFormat == ads::AdFormat::Interstitial) {
        Finish(true);
        return;
    }
    ShowCountdown();
}

void AdOverlayView::OnCloseClick() {
    if (mActive) Finish(mDone);
}

void AdOverlayView::OnClose() {
    UIWindowBase::OnClose();
    // Finish clears the flag before it closes the window, so a close it started stops here and is
    // not reported a second time as unwatched.
    if (!mActive) return;
    mActive = false;
    ads::LocalAdNetwork::Of().ReportClosed(mFormat, false);
}

void AdOverlayView::OnBodyClick() {
    if (mActive) ads::LocalAdNetwork::Of().ReportClicked(mFormat);
}

void AdOverlayView::Finish(bool watchedToEnd) {
    // Must come before the close below, which can lead into OnClose.
    mActive = false;
    // Closed first, so whatever the reward opens shows above the game, not under the overlay.
    if (UIManager* mgr = UIManager::Find()) mgr->CloseUIWindow(this, false);
    const bool paysNothing = mFormat == ads::AdFormat::Rewarded && !watchedToEnd;
    ads::LocalAdNetwork::Of().ReportClosed(mFormat, watchedToEnd);
    if (paysNothing)
        if (UIManager* mgr = UIManager::Find()) mgr->PushMessage(I18N::T("UI_AD_STANDIN_NO_REWARD"));
}

void AdOverlayView::RegisterType() {
    RegisterWindowType<AdOverlayView>()
        .Field("closeButton", &AdOverlayView::closeButton)
        .Field("adBody", &AdOverlayView::adBody)
        .Field("kindText", &AdOverlayView::kindText)
        .Field("countdownText", &AdOverlayView::countdownText);
    UIWindowRegistry::RegisterMediator<AdOverlayView, AdOverlayViewMediator>();
}

AdOverlayViewMediator::AdOverlayViewMediator(AdOverlayView* view) : mvc::Mediator(NAME, view), mView(view) {}

void AdOverlayViewMediator::OnRegister() {
    AdOverlayView* view = mView.get();
    // A view that is already gone gives a null button here instead of being dereferenced.
    BindClick(view, view ? view->closeButton : nullptr, &AdOverlayView::OnCloseClick);
    BindClick(view, view ? view->adBody : nullptr, &AdOverlayView::OnBodyClick);
}

}  // namespace Quendra::UI
