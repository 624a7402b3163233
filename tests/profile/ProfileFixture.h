#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/Commands.h"
#include "frame/FrameFixture.h"
#include "frame/GameFacade.h"
#include "profile/UserProxy.h"

// Starts and restarts the profile the way the game does: the facade runs "init.proxies".
class ProfileTest : public FrameTest {
protected:
    static constexpr std::int64_t kNow = 1741348800;  // 2025-03-07 12:00:00 UTC

    void SetUp() override {
        FrameTest::SetUp();
        SetNow(static_cast<double>(kNow));
    }

    Quendra::UserProxy* Start() {
        Quendra::GameFacade* f = Quendra::GameFacade::Instance();
        f->SendNotification(Quendra::Commands::INIT_PROXIES);
        return f->UserProxy();
    }
    // A new run of the application on the same data folder: nothing survives but the files.
    Quendra::UserProxy* Restart(std::int64_t now = kNow) {
        NewProcess(static_cast<double>(now));
        return Start();
    }

    // What the files hold right now, read past every in-memory image.
    template <class T>
    T OnDisk(const char* key, const save::Settings& settings = {}) {
        save::SaveFile::ResetCache();
        return save::SaveFile::Load<T>(key, T{}, settings);
    }
    Quendra::UserData UserOnDisk() { return OnDisk<Quendra::UserData>(Quendra::UserProxy::USER_DATA_SAVE_KEY); }
    Quendra::SettingData SettingOnDisk() {
        return OnDisk<Quendra::SettingData>(Quendra::UserProxy::SETTING_DATA_SAVE_KEY);
    }

    // Writes a saved profile record straight into the default file, as an earlier run would have.
    void SaveUserJson(const nlohmann::json& record) {
        save::SaveFile::SaveJson(Quendra::UserProxy::USER_DATA_SAVE_KEY, record);
        save::SaveFile::ResetCache();
    }
    void SaveSettingJson(const nlohmann::json& record) {
        save::SaveFile::SaveJson(Quendra::UserProxy::SETTING_DATA_SAVE_KEY, record);
        save::SaveFile::ResetCache();
    }
};
