/*
 * Runs the start-up chain when the command is executed. The later stages are nested callbacks, so
 * Execute can return before they have run, and a stage that never calls back holds up all after
 * it.
 */
#include "StartupCommand.h"

#include "Commands.h"
#include "GameFacade.h"
#include "NotiName.h"
#include "ParlowConst.h"
#include "assets/AssetLoader.h"
#include "assets/PoolManager.h"
#include "services/GameLogManager.h"
#include "tables/TableManager.h"

namespace Quendra {

void StartupCommand::Execute(const mvc::Notification&) {
    SendNotification(Commands::INIT_PROXIES);
    LoadTablesFormBundle([] {
        GameLogInit();
        GameLogicInit();
        AssetLoader::PreloadSpriteAtlas([] {
            // The facade is fetched when the preload finishes, not captured earlier; without one
            // the progress notice is skipped.
            if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::LOADING_PROGRESS_UPDATE, 1.0f);
        });
    });
}

void StartupCommand::LoadTablesFormBundle(std::function<void()> tableLoaded) {
    // A missing or unreadable file is reported (with its path) by the table manager; loading then never ends.
    Table::TableManager::LoadTableFromBundle(ParlowConst::Res::TABLE, std::move(tableLoaded));
}

void StartupCommand::GameLogInit() { Parlow::Scripts::Log::GameLogManager::Instance()->Init(); }

void StartupCommand::GameLogicInit() {
    if (auto* pools = Pool::PoolManager::Instance()) pools->InitPool();
}

}  // namespace Quendra
