#pragma once
// A run with the profile and the three relays started as the start-up chain starts them, the nine
// attribution tokens and the app token set through the environment.
#include <cstdlib>
#include <string>
#include <vector>

#include "AnalyticsFiles.h"
#include "frame/LogManager.h"
#include "profile/ProfileFixture.h"
#include "services/AdjustManager.h"
#include "services/FirebaseManager.h"
#include "services/GameSettings.h"

class AnalyticsTest : public ProfileTest {
protected:
    static constexpr const char* kAppToken = "abc123def456";

    void SetUp() override {
        ProfileTest::SetUp();
        // Settings come from this test alone, never from the machine's settings file.
        Env("XDG_CONFIG_HOME", dir + "/config");
        Env(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::APP_TOKEN_SETTING), kAppToken);
        for (const auto& name : Parlow::Scripts::AdjustManager::AttributedEvents())
            Env(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::EventTokenSetting(name)), TokenOf(name));
    }
    void TearDown() override {
        ProfileTest::TearDown();
        for (const auto& [name, old] : mSavedEnv) {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

    // Six lowercase letters and digits, one per event.
    static std::string TokenOf(const std::string& eventName) {
        const auto& names = Parlow::Scripts::AdjustManager::AttributedEvents();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == eventName) return "tok00" + std::to_string(i);
        return "";
    }

    void Env(const std::string& name, const std::string& value) {
        if (mSavedEnv.find(name) == mSavedEnv.end()) {
            const char* old = std::getenv(name.c_str());
            mSavedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Env(name, "");
        ::unsetenv(name.c_str());
    }

    // Profile, relays, catalogue, in the start-up order.
    Quendra::UserProxy* StartRelays() {
        Quendra::LogManager::Init3rdLogSDK();
        user = Start();
        Parlow::Scripts::AdjustManager::Instance()->Init();
        return user;
    }

    Quendra::UserProxy* user = nullptr;

private:
    std::map<std::string, std::optional<std::string>> mSavedEnv;
};
