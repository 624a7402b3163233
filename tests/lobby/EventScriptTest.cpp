// The event script commands, and the game itself run once per scheduled event with a clock inside it:
// from the home page, the event's start pop-up leads to the map of that event with its title and pictures.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "EventFixture.h"
#include "frame/GameProcessFixture.h"
#include "lobby/EventScriptCommands.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace eventtest {
namespace {

TEST_F(EventTest, EventCommandsRefuseWhatTheyCannotDo) {
    Quendra::UI::RegisterEventScriptCommands();
    for (const char* bad : {"eventwon many\n", "eventwon -3\n", "eventwon 1001\n", "eventwon\n", "eventwin\n",
                            "eventwin now\n"}) {
        backend::ScriptRunner runner(*eng);
        ASSERT_TRUE(runner.LoadText(bad, "bad.script"));
        EXPECT_FALSE(runner.Run()) << bad;
        EXPECT_NE(runner.error().find("event"), std::string::npos) << runner.error();
    }
}

// From a fresh data folder (its tutorial skipped) to the pause menu of a player past the second stage,
// and on to the home page.
constexpr const char* kToPauseMenu =
    "frames 60\nwait 2.1\ntap Next\nwait 0.5\ntap Skip\nwait 1\ntap NewPlayGame\nwait 2\nstagewin\nwait 4\nstagewin\nwait 4\ntap Pause\nwait 1\n";
const std::string kToHomePage = std::string(kToPauseMenu) + "tap Home\nwait 2\n";

// One instant inside each scheduled event: the game run from the command line shows that event's map.
struct EventCase {
    const char* name;
    const char* clock;
    const char* title;
};

class EventRunTest : public GameProcessTest {
protected:
    // The game at the clock on a fresh data folder, playing the script.
    int RunAt(const std::string& clock, const std::string& script) {
        std::ofstream(dir + "/run.script") << script;
        return RunGame("--clock " + clock + " --script run.script");
    }
};

class EventByClock : public EventRunTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventByClock, TheHomePageLeadsToTheMapOfTheEventRunningAtTheClock) {
    const EventCase c = GetParam();
    // Each visit to the home page settles one ended event; the run visits it twice (after the tutorial
    // and after the game), so the second visit announces the running event when at most one had ended.
    const auto& schedule = EventActivityManager::Instance()->Events();
    const auto at = std::find_if(schedule.begin(), schedule.end(), [&](const auto& e) { return e.eventName == c.name; });
    ASSERT_NE(at, schedule.end());
    const bool announced = at - schedule.begin() < 2;
    std::ostringstream script;
    script << kToHomePage;
    if (announced) {
        script << "expect prefab_event_start_view/Content/Title text " << c.title << "\n"
               << "tap prefab_event_start_view/Content/Start\n";
    } else {
        script << "expect prefab_event_start_view active false\ntap EventEntryBtn\n";
    }
    script << "wait 1\nexpect prefab_level_view/Root/Top/Title text " << c.title << "\n";
    for (int k = 0; k < 3; ++k)
        script << "expect Card" << k << "/CardImage sprite Assets/Game/GameRes/Textures/Cards/tex_" << c.name << "_card_"
               << k << ".bytes\n";
    ASSERT_EQ(RunAt(c.clock, script.str()), 0) << Read("err.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, EventByClock,
    ::testing::Values(EventCase{"20250302_easter", "2025-03-22T16:00:01Z", "Easter"},
                      EventCase{"20250401_traveltime", "2025-04-10T09:30:00Z", "Travel Time"},
                      EventCase{"20250402_flowerworld", "2025-04-20T12:00:00Z", "Flower World"},
                      EventCase{"20250501_mothersday", "2025-05-12T11:59:00Z", "Mother's Day"},
                      EventCase{"20250502_happypets", "2025-05-25T00:00:00Z", "Happy Pets"},
                      EventCase{"20250601_fathersday", "2025-06-08T18:00:00Z", "Father's Day"},
                      EventCase{"20250602_outdoorgrill", "2025-06-20T07:00:00Z", "Outdoor Grill"},
                      EventCase{"20250701_cityholidays", "2025-07-05T16:00:00Z", "City Holidays"},
                      EventCase{"20250702_rainyseason", "2025-07-22T03:00:00Z", "Rainy Season"},
                      EventCase{"20250801_happylife", "2025-08-01T10:00:00Z", "Happy Life"},
                      EventCase{"20250802_summerbeach", "2025-08-20T20:00:00Z", "Summer Beach"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name).substr(9); });

TEST_F(EventRunTest, AtTheExactStartSecondNoEventRunsOneSecondLaterItDoes) {
    // The home page is opened on the second itself, then on the next one.
    const std::string script = std::string(kToPauseMenu) +
                               "clock 2025-03-22T16:00:00Z\ntap Home\n"
                               "expect prefab_event_start_view active false\nexpect EventEntryBtn active false\n"
                               "wait 1\ntap NewPlayGame\nwait 2\ntap Pause\nwait 1\n"
                               "clock 2025-03-22T16:00:01Z\ntap Home\n"
                               "expect prefab_event_start_view/Content/Title text Easter\n";
    ASSERT_EQ(RunAt("2025-03-20T10:00:00Z", script), 0) << Read("err.txt");
}

}  // namespace
}  // namespace eventtest
