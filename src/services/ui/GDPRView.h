#pragma once
#include <string>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The terms and privacy consent of a new player: accept, or read the terms or the privacy page.
class GDPRView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.GDPRView")

    engine::Text* content = nullptr;
    engine::Button* accept = nullptr;
    engine::Button* terms = nullptr;
    engine::Button* privacy = nullptr;

    void OnOpen() override;
    // Leaving without an answer is not consent, so the back key does nothing here.
    void OnBackPressed() override {}

    void OnAccept();
    void OnTerms();
    void OnPrivacy();

    // The consent text without its link markers.
    static std::string ContentText();

    static void RegisterType();
};

class GDPRViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "GDPRViewMediator";
    explicit GDPRViewMediator(GDPRView* view);
    void OnRegister() override;

private:
    engine::Weak<GDPRView> mView;
};

}  // namespace Quendra::UI
