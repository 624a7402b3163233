/*
 * Puts the local ad network's advertisements on screen through the UI manager. Full-screen ones
 * are handed to the overlay window, which reports their end itself; the banner is made on first
 * showing and afterwards only resized and switched on or off. When the UI is not ready, each
 * request still ends in a defined way.
 */
#include "AdStandInPresenter.h"

#include "frame/I18N.h"
#include "frame/ui/UIManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "services/AdOverlayView.h"

namespace Quendra {

namespace {
constexpr const char* kBannerTemplate = "Assets/Game/GameRes/Prefabs/UI/prefab_ad_banner.prefab";
}

void AdStandInPresenter::ShowFullscreen(ads::AdFormat format, double seconds) {
    UI::UIManager* mgr = UI::UIManager::Find();
    UI::UIWindowBase* overlay = mgr && mgr->IsInit() ? mgr->OpenUIWindow(UI::AdOverlayView::kFullClassName, false) : nullptr;
    if (!overlay) {
        // Nothing to show it on: it closes at once, unwatched.
        engine::LogError("ads: the advertisement overlay cannot open; closing the advertisement");
        // Put off to the end of the frame, so the network hears of the closing only after this
        // call has returned to it. The format is captured by value because the parameter is gone
        // by then.
        engine::Engine::Current().RunAtEndOfFrame([format] { ads::LocalAdNetwork::Of().ReportClosed(format, false); });
        return;
    }
    // The overlay reads exactly an int and a double, so the cast of the format is needed.
    overlay->Refresh({static_cast<int>(format), seconds});
}

void AdStandInPresenter::SetBanner(bool visible, float width, float height) {
    engine::GameObject* banner = mBanner.get();
    // Hiding a banner that was never made does nothing. The reference is weak, so a destroyed
    // strip reads as null and the next showing makes a new one.
    if (!banner && visible) {
        UI::UIManager* mgr = UI::UIManager::Find();
        if (!mgr || !mgr->IsInit()) return;
        engine::RectTransform* layer = mgr->LayerManager()->GetUICameraDataByKey("").upperLayerParent;
        if (!layer) return;
        banner = bundle::Instantiate(kBannerTemplate, layer->gameObject());
        if (!banner) return;
        mBanner = engine::Weak<engine::GameObject>(banner);
        if (auto* label = banner->Find("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(I18N::T("UI_AD_STANDIN_BANNER"));
    }
    if (!banner) return;
    if (visible) {
        banner->transform()->SetSizeDelta({width, height});
        // Half the height up: a strip 131.25 high sits at 65.625.
        banner->transform()->SetAnchoredPosition({0, height / 2});
        banner->SetAsLastSibling();
    }
    banner->SetActive(visible);
}

void AdStandInPresenter::ShowConsentFlow(std::function<void()> done) {
    if (UI::UIManager* mgr = UI::UIManager::Find(); mgr && mgr->IsInit())
        mgr->OpenCommonDialog(I18N::T("UI_AD_STANDIN_CONSENT_TITLE"), I18N::T("UI_AD_STANDIN_CONSENT_DESC"));
    // Runs straight after the dialog is opened, without waiting for an answer, and also when no
    // dialog could open, so the caller's flow goes on.
    if (done) done();
}

}  // namespace Quendra
