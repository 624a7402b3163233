// The home page's idle frame: the launched game on its home page, nothing moving but the engine's step.
#include <benchmark/benchmark.h>

#include <string>

#include "BundleWorld.h"
#include "frame/FrameTypes.h"
#include "frame/LoadingPage.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIScriptCommands.h"
#include "game/ui/GameUiTypes.h"
#include "lobby/HomePageUI.h"
#include "lobby/LobbyUiTypes.h"
#include "platform/save/SaveFile.h"
#include "profile/UserData.h"
#include "profile/UserProxy.h"

namespace {

// The shipped bundle and a data folder of a returning player; the game launched through its loading
// screen to the home page.
struct World : benchworld::BundleWorld {
    bool home = false;

    World()
        : BundleWorld(
              "lobby-bench", QUENDRA_BUNDLE_DIR,
              [] {
                  Quendra::UI::RegisterGameUiTypes();
                  Quendra::UI::RegisterLobbyUiTypes();
              },
              [](const std::string&) {
                  // A player past the tutorial: the launch ends on the home page.
                  Quendra::UserData profile;
                  profile.firstEnterGame = false;
                  save::SaveFile::Save(Quendra::UserProxy::USER_DATA_SAVE_KEY, profile);
                  save::SaveFile::ResetCache();
              }) {
        Quendra::UI::StartMainScene();
        for (int i = 0; i < 600; ++i) {
            const Quendra::LoadingPage* page = Quendra::LoadingPage::Current();
            if (page && page->ProgressCompleted()) break;
            eng->StepFrames(1);
        }
        eng->StepSeconds(1.0);  // past every opening fade
        if (auto* ui = Quendra::UI::UIManager::Find()) home = ui->GetUI<Quendra::UI::HomePageUI>() != nullptr;
    }
};

void BM_HomePageIdleFrame(benchmark::State& state) {
    World w;
    if (!w.home) {
        state.SkipWithError("the home page did not open");
        return;
    }
    for (auto _ : state) w.eng->StepFrames(1);
}
BENCHMARK(BM_HomePageIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
