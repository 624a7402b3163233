// The game executable: options, the backend, then the game's entry (the main scene with its loading screen).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "events/CalendarUiTypes.h"
#include "frame/DevTools.h"
#include "frame/LoadingPage.h"
#include "frame/ui/UIScriptCommands.h"
#include "game/guide/GuideUiTypes.h"
#include "game/ui/GameScriptCommands.h"
#include "game/ui/GameUiTypes.h"
#include "services/ui/ServicesUiTypes.h"
#include "lobby/LobbyUiTypes.h"
#include "lobby/EventScriptCommands.h"
#include "platform/backend/headless/Host.h"
#include "progression/RewardUiTypes.h"
#include "services/AdScriptCommands.h"
#include "services/ServicesScriptCommands.h"
#if QUENDRA_HAVE_SDL
#include "platform/backend/sdl/SdlBackend.h"
#endif

namespace {
void OnSignal(int) { backend::Host::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    backend::HostOptions options;
    std::string error;
    if (!backend::Host::ParseArgs(args, options, error)) {
        std::fprintf(stderr, "quendra: %s\n%s", error.c_str(), backend::Host::Usage().c_str());
        return backend::kExitCannotStart;
    }
    if (options.help) {
        std::fputs(backend::Host::Usage().c_str(), stdout);
        return backend::kExitOk;
    }
#if QUENDRA_HAVE_SDL
    // The window, and the pictures of headless runs that take screenshots.
    backend::Host::SetBackendFactory([](backend::BackendMode mode) {
        return backend::CreateSdlBackendFor(mode == backend::BackendMode::Offscreen);
    });
#endif
    // The window commands of scripts.
    Quendra::UI::RegisterUIScriptCommands();
    // The game screen's window types, and the script commands that start and play a game.
    Quendra::UI::RegisterGameUiTypes();
    Quendra::UI::RegisterGameScriptCommands();
    // The advertisements' fill and requests.
    Quendra::RegisterAdScriptCommands();
    // The rating prompt and the consent window.
    Quendra::UI::RegisterServicesUiTypes();
    // The services' script commands (settings for the run).
    Quendra::RegisterServicesScriptCommands();
    // The home page, settings, exit confirmation and shop, the event map and its pop-ups.
    Quendra::UI::RegisterLobbyUiTypes();
    // The seasonal event's script commands.
    Quendra::UI::RegisterEventScriptCommands();
    // The tutorial's window types and its script commands.
    Quendra::UI::RegisterGuideTypes();
    Quendra::UI::RegisterGuideScriptCommands();
    // The daily challenge's screens, the daily rewards and the awards gallery.
    Quendra::UI::RegisterCalendarUiTypes();
    Quendra::UI::RegisterRewardUiTypes();
    // The developer console's commands.
    Quendra::RegisterDevScriptCommands();
    if (!backend::Host::HasGameEntry()) {
        if (options.dev)
            backend::Host::SetGameEntry([] {
                Quendra::UI::StartMainScene();
                Quendra::ShowFrameCounter();
            });
        else
            backend::Host::SetGameEntry(Quendra::UI::StartMainScene);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    backend::Host host(options);
    int status = host.Main();
    // A scripted run that ends on the loading screen did not start the game.
    if (status == backend::kExitOk && !options.script.empty() && Quendra::LoadingPage::LoadingUnfinished()) {
        std::fprintf(stderr, "quendra: the script ended while the game was still loading\n");
        status = backend::kExitFailed;
    }
    return status;
}
