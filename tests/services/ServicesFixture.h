/*
 * Isolates a test from the process around it. StandInsGuard does this by lifetime: its constructor
 * and destructor both run Clear(), and between them XDG_CONFIG_HOME points into the test's folder.
 * ServicesTest creates the guard after the profile is set up, because it needs that fixture's dir,
 * and drops it last. The variables in kEnv are left unset afterwards, and only XDG_CONFIG_HOME
 * gets its earlier value back.
 */
#pragma once
// A settings folder of the test's own and the desktop stand-ins (link opener, notifications, store
// review, device id) emptied before and after; for unit tests also the profile and the shipped table file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/android/DeviceId.h"
#include "platform/engine/UrlOpener.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/review/ReviewService.h"
#include "profile/ProfileFixture.h"
#include "tables/TableManager.h"

class StandInsGuard {
public:
    static constexpr const char* kEnv[] = {"QUENDRA_SUPPORT_MAIL", "QUENDRA_STORE_URL", "QUENDRA_PRIVACY_URL",
                                           "QUENDRA_TERMS_URL", "QUENDRA_UPDATE_SERVER", "QUENDRA_NOTIFICATIONS"};
    explicit StandInsGuard(std::string dataDir) : mDir(std::move(dataDir)) {
        Clear();
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // Kept apart from the saved text so that a variable set to an empty string is put back as
        // empty and an absent one is removed again.
        mHadXdg = xdg != nullptr;
        mSavedXdg = xdg ? xdg : "";
        ::setenv("XDG_CONFIG_HOME", (mDir + "/config").c_str(), 1);
    }
    ~StandInsGuard() {
        Clear();
        if (mHadXdg)
            ::setenv("XDG_CONFIG_HOME", mSavedXdg.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    static void Clear() {
        for (const char* e : kEnv) ::unsetenv(e);
        engine::UrlOpener::SetHandler(nullptr);
        engine::UrlOpener::ClearRecorded();
        notify::LocalNotifications::ResetForTesting();
        review::ReviewService::ResetForTesting();
        android::DeviceId::ResetForTesting();
    }
    // Writes the settings file of the test's config folder.
    void WriteSettings(const nlohmann::json& doc) const {
        std::filesystem::create_directories(mDir + "/config/quendra");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read as soon as the method returns.
        std::ofstream(mDir + "/config/quendra/settings.json") << doc.dump();
    }
    static std::vector<std::string> Opened() { return engine::UrlOpener::Recorded(); }

private:
    std::string mDir, mSavedXdg;
    bool mHadXdg = false;
};

inline void LoadShippedTables() {
    // A table that is already current is kept, so later tests in the same process skip the load.
    if (!Quendra::Table::TableManager::CurrentTable())
        Quendra::Table::TableManager::LoadTableInEditor(std::string(QUENDRA_BUNDLE_DIR) +
                                                        "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes");
}

class ServicesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        guard = std::make_unique<StandInsGuard>(dir);
        LoadShippedTables();
    }
    void TearDown() override {
        ProfileTest::TearDown();
        guard.reset();
    }
    void WriteSettings(const nlohmann::json& doc) { guard->WriteSettings(doc); }
    static std::vector<std::string> Opened() { return StandInsGuard::Opened(); }

    std::unique_ptr<StandInsGuard> guard;
};
