#pragma once
#include <functional>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Object.h"

namespace Quendra {

// Draws what the local ad network shows, plainly as a stand-in: full-screen ads in the overlay window
// on the top layer, the banner as a labelled strip at the bottom of the screen, the consent flow as
// the common dialog. One per engine.
class AdStandInPresenter : public ads::Presenter {
public:
    explicit AdStandInPresenter(engine::Engine&) {}
    static AdStandInPresenter& Of(engine::Engine& eng = engine::Engine::Current()) {
        return eng.Service<AdStandInPresenter>();
    }

    void ShowFullscreen(ads::AdFormat format, double seconds) override;
    void SetBanner(bool visible, float width, float height) override;
    void ShowConsentFlow(std::function<void()> done) override;

    // The banner strip, while one was made.
    engine::GameObject* Banner() const { return mBanner.get(); }

private:
    engine::Weak<engine::GameObject> mBanner;
};

}  // namespace Quendra
