/*
 * Carries the start-up from the first services to the first screen. Start runs InitEntry and
 * continues in StartStep, which launches the facade with a mediator bound to this page. The
 * mediator sums the progress reports into the page's value, and Update polls that value and hands
 * over to GameEntry once it reaches 1.
 */
#include "LoadingPage.h"

#include "ConstDefine.h"
#include "GameEntry.h"
#include "GameFacade.h"
#include "InitEntry.h"
#include "LogManager.h"
#include "NotiName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/save/SaveFile.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra {

void LoadingPage::Start() {
    ++mStartedPages;
    // The callback may come after the page is gone; the weak handle then gives null and the step
    // is skipped.
    engine::Weak<LoadingPage> self(this);
    InitEntry::Init([self] {
        if (LoadingPage* page = self.get()) page->StartStep();
    });
}

void LoadingPage::StartStep() {
    GameFacade* facade = GameFacade::Instance();
    if (!facade) return;
    facade->Launch(std::make_shared<LoadingPageMediator>(this));
    // Read after Launch, because the profile is null until the start-up commands have registered
    // it. No profile means the light skin.
    const Quendra::UserProxy* user = facade->UserProxy();
    const bool dark = user && user->DarkMode();
    if (loadingBg) loadingBg->SetColor(dark ? ConstDefine::DARK_BG_COLOR : engine::Color::White());
    if (logo) {
        if (const engine::SpritePtr& s = dark ? darkLogo : lightLogo) logo->SetSprite(s);
        logo->SetNativeSize();
    }
}

void LoadingPage::Update() {
    if (mProgressCompleted || mFinalProgressVal < 1.0f) return;
    // Set first, so the hand-over runs once per page.
    mProgressCompleted = true;
    HideCanvas();
}

void LoadingPage::UpdateProgressValue(float finalProgress) {
    if (finalProgress >= mFinalProgressVal) mFinalProgressVal = finalProgress;
}

void LoadingPage::HideCanvas() {
    // Counted before the hand-over, so this page no longer counts as unfinished while the main
    // scene loads.
    ++mEndedPages;
    Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideLog("NewRegister");
    if (GameEntry* entry = GameEntry::Instance()) entry->MainSceneLoad();
    if (canvas) canvas->SetActive(false);
    // The first page is up: what start-up saved goes to disk now, each file once.
    engine::Engine::Current().RunAtEndOfFrame([] { save::SaveFile::WriteHeld(); });
}

void LoadingPage::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<LoadingPage>("LoadingPage")
        .Field("canvas", &LoadingPage::canvas)
        .Field("loadingBg", &LoadingPage::loadingBg)
        .Field("logo", &LoadingPage::logo)
        .Field("lightLogo", &LoadingPage::lightLogo)
        .Field("darkLogo", &LoadingPage::darkLogo);
}

LoadingPageMediator::LoadingPageMediator(LoadingPage* page) : mvc::Mediator(NAME, page), mPage(page) {}

std::vector<std::string> LoadingPageMediator::ListNotificationInterests() const {
    return {NotiName::LOADING_PROGRESS_UPDATE};
}

void LoadingPageMediator::HandleNotification(const mvc::Notification& note) {
    if (note.GetName() != NotiName::LOADING_PROGRESS_UPDATE) return;
    const std::any& body = note.GetBody();
    // Reports are increments, as float or double: 0.25, 0.25 and 0.5 add up to 1 and end the
    // loading. A body of another type is ignored.
    if (const float* f = std::any_cast<float>(&body)) mCurProgressVal += *f;
    else if (const double* d = std::any_cast<double>(&body)) mCurProgressVal += static_cast<float>(*d);
    else return;
    // Keeps the progress from falling: a page already raised to 0.8 stays there while the sum is
    // 0.5.
    if (LoadingPage* page = mPage.get(); page && mCurProgressVal >= page->FinalProgressVal())
        page->SetFinalProgressVal(mCurProgressVal);
}

void LoadingPageMediator::OnRegister() { LogManager::Log("LoadingPage.OnRegister..."); }

}  // namespace Quendra
