#include "GameGuideManager.h"

#include <cstdio>

#include "frame/ForwardCalls.h"
#include "frame/GameEvents.h"
#include "frame/ui/UIManager.h"

namespace QuendraGame {

void GameGuideManager::Init() {
    Quendra::ForwardCalls::Note("GameGuideManager.Init");
    mStart.Dispose();
    mStart = Quendra::EventManager::Register<Quendra::GameEvents::GuideGameStart>().Subscribe([](const auto&) {
        Quendra::ForwardCalls::Note("GameGuideManager.GuideGameStart");
        std::fprintf(stderr, "the first-run tutorial is not built yet; going to the home page\n");
        if (auto* ui = Quendra::UI::UIManager::Find())
            ui->OpenUIWindow("Quendra.UI.HomePageUI", false);
    });
}

}  // namespace QuendraGame
