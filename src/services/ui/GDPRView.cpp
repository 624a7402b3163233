/*
 * Runs the consent window. Opening it fills in the text, the mediator binds the three buttons to
 * the view's handlers, and accepting sets two flags on the user proxy before the window closes.
 * RegisterType ties the field names to the view's members and pairs the view with its mediator.
 */
#include "GDPRView.h"

#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "profile/UserProxy.h"
#include "services/ServiceSettings.h"

namespace Quendra::UI {

std::string GDPRView::ContentText() {
    std::string text = I18N::T("UI_TERMS_DES");
    // Each marker is four characters long, hence the erase of 4: "%ts%Terms%te%" becomes "Terms".
    // The search resumes where the text closed up, so adjacent markers are found too.
    for (const char* marker : {"%ts%", "%te%", "%ps%", "%pe%"})
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) text.erase(at, 4);
    return text;
}

void GDPRView::OnOpen() {
    UIWindowBase::OnOpen();
    if (content) content->SetText(ContentText());
}

void GDPRView::OnAccept() {
    if (auto* facade = GameFacade::Instance())
        if (auto* user = facade->UserProxy()) {
            user->SetFirstEnterGame(false);
            user->SetPopGDPR(true);
        }
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void GDPRView::OnTerms() { ServiceSettings::OpenLink(ServiceSettings::TERMS_URL); }

void GDPRView::OnPrivacy() { ServiceSettings::OpenLink(ServiceSettings::PRIVACY_URL); }

void GDPRView::RegisterType() {
    RegisterWindowType<GDPRView>()
        .Field("content", &GDPRView::content)
        .Field("accept", &GDPRView::accept)
        .Field("terms", &GDPRView::terms)
        .Field("privacy", &GDPRView::privacy);
    UIWindowRegistry::RegisterMediator<GDPRView, GDPRViewMediator>();
}

GDPRViewMediator::GDPRViewMediator(GDPRView* view) : mvc::Mediator(NAME, view), mView(view) {}

void GDPRViewMediator::OnRegister() {
    GDPRView* view = mView.get();
    // The mediator holds the view weakly, so it may be gone by now; then there is nothing to bind.
    if (!view) return;
    BindClick(view, view->accept, &GDPRView::OnAccept);
    BindClick(view, view->terms, &GDPRView::OnTerms);
    BindClick(view, view->privacy, &GDPRView::OnPrivacy);
}

}  // namespace Quendra::UI
