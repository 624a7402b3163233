// The script's `setting` command: a value for this run, through the one settings reader.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/headless/ScriptRunner.h"
#include "services/ABTestManager.h"
#include "services/GameSettings.h"
#include "services/ServicesScriptCommands.h"

using Parlow::Scripts::Game::ABTestManager;
using Quendra::GameSettings;

namespace {

// Each test starts with the password set in the environment, so a value from a script has
// something to override.
class SettingCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quendra::RegisterServicesScriptCommands();
        ::setenv(ABTestManager::PASSWORD_ENV, "from-the-environment", 1);
    }
    void TearDown() override {
        ::unsetenv(ABTestManager::PASSWORD_ENV);
        // Values set by a script are held statically in GameSettings and would reach the next test
        // without this.
        GameSettings::ClearForRun();
    }
    bool Run(const std::string& script) {
        backend::ScriptRunner runner(eng);
        if (!runner.LoadText(script, "s.script")) return false;
        bool ok = runner.Run();
        error = runner.error();
        return ok;
    }
    static std::string Password() {
        // The fallback text makes a missing password differ from both an empty one and the
        // environment's.
        return GameSettings::Get(ABTestManager::PASSWORD_ENV, ABTestManager::PASSWORD_SETTING).value_or("(none)");
    }
    engine::Engine eng;
    std::string error;
};

TEST_F(SettingCommandTest, AValueForTheRunComesBeforeTheEnvironmentInEverySpellingOfItsKey) {
    EXPECT_EQ(Password(), "from-the-environment");
    for (const char* key : {"abtest_password", "ABTEST_PASSWORD", "QUENDRA_ABTEST_PASSWORD"}) {
        // The value ends with the key, so every round expects a different password and cannot pass
        // on the one before. It also holds spaces: everything after the key belongs to the value.
        ASSERT_TRUE(Run(std::string("setting ") + key + " two words " + key + "\n")) << error;
        EXPECT_EQ(Password(), std::string("two words ") + key);
    }
    // Another key leaves this one alone; clearing the run's values gives the environment back.
    ASSERT_TRUE(Run("setting ads_ready 1\n")) << error;
    // The last round of the loop set this value.
    EXPECT_EQ(Password(), "two words QUENDRA_ABTEST_PASSWORD");
    EXPECT_EQ(GameSettings::Get("QUENDRA_ADS_READY", "ads_ready").value_or(""), "1");
    GameSettings::ClearForRun();
    EXPECT_EQ(Password(), "from-the-environment");
}

TEST_F(SettingCommandTest, AKeyWithoutAValueFailsAndChangesNothing) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Run("setting abtest_password\n"));
    std::string err = testing::internal::GetCapturedStderr();
    // The message must reach both the runner's error, with script name and line, and stderr.
    EXPECT_NE(error.find("s.script:1: setting: expected KEY VALUE"), std::string::npos) << error;
    EXPECT_NE(err.find("setting: expected KEY VALUE"), std::string::npos) << err;
    EXPECT_EQ(Password(), "from-the-environment");
}

TEST_F(SettingCommandTest, TheValueIsNeverPrinted) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The second line is there to fail, since the scene has no such object. The failure makes the
    // runner report an error, and that report must not quote the earlier line.
    EXPECT_FALSE(Run("setting abtest_password hunter2-secret\nexpect Nowhere active true\n"));
    std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("hunter2-secret"), std::string::npos) << out;
}

}  // namespace
