/*
 * Runs the whole launch instead of sending the start-up command alone, and checks that a profile
 * survives into a second run through its files. A second test moves the registration time back
 * step by step to see which features it switches.
 */
#include <filesystem>

#include "ProfileFixture.h"
#include "frame/TimeTool.h"

using Quendra::GameFacade;

using ProfileRunTest = ProfileTest;

// The game's own start: the facade launches, "start.up" runs "init.proxies", and the profile is made,
// written into the data folder, and read back by the next run.
TEST_F(ProfileRunTest, LaunchCreatesSavesAndReloadsTheProfileInItsDataFolder) {
    GameFacade::Instance()->Launch(nullptr);
    Quendra::UserProxy* first = GameFacade::Instance()->UserProxy();
    ASSERT_NE(first, nullptr);
    const std::string id = first->UserId();
    // Ten at the start less four leaves the 6 that the second run must read.
    first->SetHintItemNum(first->HintItemNum() - 4);
    first->SetMusicOpened(true);
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + save::SaveFile::kDefaultFile));

    NewProcess(static_cast<double>(kNow + 600));
    GameFacade::Instance()->Launch(nullptr);
    Quendra::UserProxy* second = GameFacade::Instance()->UserProxy();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->UserId(), id);
    EXPECT_EQ(second->HintItemNum(), 6);
    EXPECT_TRUE(second->MusicOpened());
    EXPECT_EQ(second->RegTimeStamp(), kNow);
    EXPECT_EQ(second->LastLoginTimeStamp(), kNow + 600);
}

TEST_F(ProfileRunTest, RegistrationTimeDecidesLightModeAndNumberColours) {
    Quendra::UserProxy* u = Start();
    EXPECT_TRUE(Quendra::TimeTool::IsLightModeUser());
    EXPECT_TRUE(u->IsNewUserForNumberColor());
    // This time lies between two cut-offs: too early for light mode, still late enough for number
    // colours.
    u->SetRegTimeStamp(1636380000);
    EXPECT_FALSE(Quendra::TimeTool::IsLightModeUser());
    EXPECT_TRUE(u->IsNewUserForNumberColor());
    u->SetRegTimeStamp(1635490800);
    EXPECT_FALSE(u->IsNewUserForNumberColor());
}
