// The shipped event scripts run by the scripted driver in-process, and the game itself run once per
// scheduled event with a clock inside it: the map of that event with its title and pictures.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "EventFixture.h"
#include "frame/I18N.h"
#include "lobby/EventScriptCommands.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace eventtest {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Script(const std::string& name) {
    return ReadFile(std::string(QUENDRA_SOURCE_DIR) + "/tests/lobby/data/" + name);
}

class EventScriptTest : public EventTest {
protected:
    bool Run(const std::string& name) {
        Quendra::UI::RegisterEventScriptCommands();
        backend::ScriptRunner runner(*eng);
        if (!runner.LoadText(Script(name), name)) {
            ADD_FAILURE() << runner.error();
            return false;
        }
        const bool ok = runner.Run();
        if (!ok) ADD_FAILURE() << runner.error();
        return ok;
    }
};

TEST_F(EventScriptTest, PlayingALevelToItsWinUncoversItsCell) {
    ASSERT_TRUE(Run("event_win_uncovers.script"));
    EXPECT_TRUE(Events()->IsCompleted(0));
    LevelView* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(CellOf(map->CardPage(0), 0)->gameObject()->activeSelf());
    EXPECT_EQ(CoveredCells(map->CardPage(0)), 8);
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    eng->StepSeconds(0.5);
    EXPECT_EQ(map->progress->text, "1/9");
}

TEST_F(EventScriptTest, CompletingACardRewardsItOnceAndMovesTheMapOn) {
    const int hints = user->HintItemNum();
    ASSERT_TRUE(Run("event_card_reward.script"));
    EXPECT_TRUE(Events()->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    EXPECT_EQ(user->HintItemNum(), hints + 5);
    EXPECT_FALSE(IsOpen(Quendra::UI::CompleteCardRewardView::kFullClassName));
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Cards()->CurCardIndex(), 1);
    EXPECT_EQ(Map()->pageView->currentPageIndex, 1);
    EXPECT_EQ(Map()->progress->text, "0/9");
}

TEST_F(EventScriptTest, EventCommandsRefuseWhatTheyCannotDo) {
    Quendra::UI::RegisterEventScriptCommands();
    for (const char* bad : {"eventmap sideways\n", "eventwon many\n", "eventwon -3\n", "eventwin\n"}) {
        backend::ScriptRunner runner(*eng);
        ASSERT_TRUE(runner.LoadText(bad, "bad.script"));
        EXPECT_FALSE(runner.Run()) << bad;
        EXPECT_NE(runner.error().find("event"), std::string::npos) << runner.error();
    }
}

// One instant inside each scheduled event: the game run from the command line shows that event's map.
struct EventCase {
    const char* name;
    const char* clock;
    const char* title;
};

class EventByClock : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventByClock, TheGameShowsTheMapOfTheEventRunningAtTheClock) {
    const EventCase c = GetParam();
    const std::string dir = ::testing::TempDir() + "/event-clock-" + c.name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir + "/map.script");
        script << "frames 3\neventmap\nwait 0.5\ndump " << dir << "/scene.json\n";
    }
    const std::string cmd = std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra --headless --data-dir " + dir +
                            "/data --clock " + c.clock + " --script " + dir + "/map.script > " + dir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir + "/out.txt");
    const auto scene = nlohmann::json::parse(ReadFile(dir + "/scene.json"), nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    std::string title;
    std::vector<std::string> pictures;
    for (const auto& o : scene["objects"]) {
        const std::string path = o.value("path", "");
        if (!o.value("active", false)) continue;
        if (path.size() >= 10 && path.compare(path.size() - 10, 10, "/Top/Title") == 0) title = o.value("text", "");
        if (path.find("/CardImage") != std::string::npos && path.size() > 10 &&
            path.compare(path.size() - 10, 10, "/CardImage") == 0)
            pictures.push_back(o.value("sprite", ""));
    }
    EXPECT_EQ(title, c.title);
    ASSERT_EQ(pictures.size(), 3u) << ReadFile(dir + "/scene.json").substr(0, 400);
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(pictures[k].find(std::string("tex_") + c.name + "_card_" + std::to_string(k)), std::string::npos)
            << pictures[k];
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, EventByClock,
    ::testing::Values(EventCase{"20250302_easter", "2025-03-22T16:00:01Z", "Easter"},
                      EventCase{"20250401_traveltime", "2025-04-10T09:30:00Z", "Travel Time"},
                      EventCase{"20250402_flowerworld", "2025-04-20T12:00:00Z", "Flower World"},
                      EventCase{"20250501_mothersday", "2025-05-12T11:59:59Z", "Mother's Day"},
                      EventCase{"20250502_happypets", "2025-05-25T00:00:00Z", "Happy Pets"},
                      EventCase{"20250601_fathersday", "2025-06-08T18:00:00Z", "Father's Day"},
                      EventCase{"20250602_outdoorgrill", "2025-06-20T07:00:00Z", "Outdoor Grill"},
                      EventCase{"20250701_cityholidays", "2025-07-05T16:00:00Z", "City Holidays"},
                      EventCase{"20250702_rainyseason", "2025-07-22T03:00:00Z", "Rainy Season"},
                      EventCase{"20250801_happylife", "2025-08-01T10:00:00Z", "Happy Life"},
                      EventCase{"20250802_summerbeach", "2025-08-20T20:00:00Z", "Summer Beach"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name).substr(9); });

TEST(EventByClockEdges, AtTheExactStartSecondNoEventRunsSoTheMapRefusesToOpen) {
    const std::string dir = ::testing::TempDir() + "/event-clock-edge";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir + "/map.script");
        script << "frames 3\neventmap\n";
    }
    const std::string cmd = std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra --headless --data-dir " + dir +
                            "/data --clock 2025-03-22T16:00:00Z --script " + dir + "/map.script > " + dir + "/out.txt 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadFile(dir + "/out.txt").find("no event is running"), std::string::npos) << ReadFile(dir + "/out.txt");
}

}  // namespace
}  // namespace eventtest
