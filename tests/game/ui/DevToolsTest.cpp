// The developer console's commands with good and bad arguments, and the frame counter.
#include "ScreenFixture.h"
#include "frame/DevTools.h"
#include "frame/FPS.h"
#include "frame/GMCommand.h"
#include "game/ui/GameScriptCommands.h"
#include "platform/engine/DevConsole.h"
#include "platform/engine/ScriptCommands.h"
#include "progression/ItemType.h"

namespace screentest {
namespace {

using engine::DevConsole::Lines;
using Parlow::Scripts::Game::ItemType;
using Quendra::GMCommand;

// Binds the console's commands afresh for each test and records UPDATE_ITEM_INFO notifications in
// a probe, so a test can check both what the console wrote and what a command announced. The
// console is reached through static calls, so its lines and commands would carry over into the
// next test if they were not reset on both sides.
class DevToolsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Reset has to come before the registration: the first test compares the full list of
        // bound commands, and leftovers would show up in it.
        engine::DevConsole::Reset();
        GMCommand::RegisterCommands();
        Quendra::RegisterDevScriptCommands();
        // Tests count this probe's notes exactly, so it is created anew here instead of being
        // shared between tests.
        probe = std::make_shared<NoteProbe>(std::vector<std::string>{Quendra::NotiName::UPDATE_ITEM_INFO});
        Quendra::GameFacade::Instance()->RegisterMediator(probe);
        // Two running tests, whatever the shipped table's dates.
        auto* ab = Parlow::Scripts::Game::ABTestManager::Instance();
        // The time window brackets kNow, so both tests count as running. The lists give two and
        // three weights, which matters to the cg test below.
        ab->AddNewABTest("dev_console_test_a", "salt_a", {50, 50}, kNow - 3600, kNow + 86400);
        ab->AddNewABTest("dev_console_test_b", "salt_b", {20, 30, 50}, kNow - 3600, kNow + 86400);
    }
    void TearDown() override {
        // Taken apart in the reverse order of SetUp: the probe and the console go first, while the
        // base fixture is still up.
        Quendra::GameFacade::Instance()->RemoveMediator(probe->GetMediatorName());
        engine::DevConsole::Reset();
        ScreenTest::TearDown();
    }
    // The words arrive already split, so an empty string can be passed as a real argument. On
    // refusal the reason is left in error.
    bool Run(const std::string& name, const std::vector<std::string>& words, std::string& error) {
        return engine::DevConsole::Run(name, words, error);
    }
    // Rebuilds the text that st and cg should write, from the groups as they are at the moment of
    // the call. After cg it must therefore be called once the command has run. Each test adds a
    // line such as "ABTestName: dev_console_test_a Group:3", and the last line break stays inside
    // the closing tags.
    std::string TestsText() {
        std::string text;
        for (const auto& t : Parlow::Scripts::Game::ABTestManager::Instance()->ProcessingABTests())
            text += "ABTestName: " + t.abTestName + " Group:" + std::to_string(t.groupId) + "\n";
        return "<color=yellow><size=30><b>" + text + "</b></size></color>";
    }
    // A copy of the group ids in list order, so a snapshot taken before some commands can be
    // compared with one taken after them.
    std::vector<std::int32_t> Groups() {
        std::vector<std::int32_t> out;
        for (const auto& t : Parlow::Scripts::Game::ABTestManager::Instance()->ProcessingABTests()) out.push_back(t.groupId);
        return out;
    }
    std::shared_ptr<NoteProbe> probe;
};

TEST_F(DevToolsTest, TheFourCommandsAreBoundUnderTheirNamesAndDescriptions) {
    // Comparing whole vectors fixes the number and order of the commands as well as their texts,
    // so adding a fifth command means extending the expected list.
    std::vector<std::pair<std::string, std::string>> bound;
    for (const auto& c : engine::DevConsole::Commands()) bound.emplace_back(c.name, c.description);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ai", "添加道具"}, {"st", "show test"}, {"cg", "change group"}, {"sw", "stage胜利"}};
    EXPECT_EQ(bound, expected);
}

// The argument is added to what is owned: 4 + 3 = 7 hints and 1 + 3 = 4 undos. The total of eight
// notes also shows that the direct setters above send none.
TEST_F(DevToolsTest, AddItemGrantsEveryKindThenReportsEachKind) {
    user->SetHintItemNum(4);
    user->SetUndoItemNum(1);
    std::string error;
    ASSERT_TRUE(Run("ai", {"3"}, error)) << error;
    EXPECT_EQ(user->HintItemNum(), 7);
    EXPECT_EQ(user->UndoItemNum(), 4);
    // The grants' own four reports, then one per kind with the kind itself as the body.
    ASSERT_EQ(probe->Count(Quendra::NotiName::UPDATE_ITEM_INFO), 8);
    const ItemType kinds[] = {ItemType::Undo, ItemType::Hint, ItemType::Swap, ItemType::Bomb};
    for (int i = 0; i < 4; ++i) {
        // Bodies 0 to 3 belong to the grants, so the reports start at index 4. The pointer form of
        // any_cast gives null for a body of another type instead of throwing, which lets the
        // assertion name the index.
        const auto* kind = std::any_cast<ItemType>(&probe->bodies[static_cast<std::size_t>(4 + i)]);
        ASSERT_NE(kind, nullptr) << i;
        EXPECT_EQ(*kind, kinds[i]);
    }
}

TEST_F(DevToolsTest, AddItemTakesTheWholeSixteenBitRange) {
    struct Case {
        const char* word;
        std::int64_t hintsAfter;
    };
    // The profile keeps each count within 0..65535.
    for (const Case& c : {Case{"0", 10}, Case{"65535", 65535}}) {
        // Set again in each round, so the cases don't build on each other. In the second one 10 +
        // 65535 = 65545 is cut to 65535.
        user->SetHintItemNum(10);
        std::string error;
        EXPECT_TRUE(Run("ai", {c.word}, error)) << c.word << ": " << error;
        EXPECT_EQ(user->HintItemNum(), c.hintsAfter) << c.word;
    }
}

// A refusal returns false and writes one console line equal to the error.
TEST_F(DevToolsTest, BadArgumentsAndUnknownCommandsAreRefusedWithOneLineAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* says;
    };
    // The numbers sit at the edges: 65536 is one past the 16-bit range, 2147483648 and -2147483649
    // are one outside the signed 32-bit range, and the twenty nines overflow even 64 bits. A
    // leading plus sign is refused too.
    const Case cases[] = {
        {"ai", {"65536"}, "ai: num '65536' is not a whole number from 0 to 65535"},
        {"ai", {"-1"}, "ai: num '-1' is not"},
        {"ai", {"+3"}, "ai: num '+3' is not"},
        {"ai", {"3x"}, "ai: num '3x' is not"},
        {"ai", {"1.0"}, "ai: num '1.0' is not"},
        {"ai", {""}, "ai: num '' is not"},
        {"ai", {"99999999999999999999"}, "ai: num '99999999999999999999' is not"},
        {"ai", {}, "ai: expected 1 argument (ai num)"},
        {"ai", {"1", "2"}, "ai: expected 1 argument"},
        {"cg", {"2.5"}, "cg: groupId '2.5' is not a whole number"},
        {"cg", {"2147483648"}, "cg: groupId '2147483648' is not"},
        {"cg", {"-2147483649"}, "cg: groupId '-2147483649' is not"},
        {"cg", {"-"}, "cg: groupId '-' is not"},
        {"cg", {"two"}, "cg: groupId 'two' is not"},
        {"cg", {}, "cg: expected 1 argument (cg groupId)"},
        {"st", {"now"}, "st: expected 0 arguments"},
        {"sw", {"1"}, "sw: expected 0 arguments"},
        {"additem", {"3"}, "unknown command 'additem'"},
        {"", {}, "unknown command ''"},
    };
    user->SetHintItemNum(2);
    const auto groups = Groups();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.words.empty() ? "" : " " + c.words[0]));
        const std::size_t linesBefore = Lines().size();
        std::string error;
        EXPECT_FALSE(Run(c.name, c.words, error));
        // rfind from position 0 is a prefix test, so a case may give just the beginning of the
        // message.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        ASSERT_EQ(Lines().size(), linesBefore + 1);
        EXPECT_EQ(Lines().back(), error);
    }
    // Checked once after the loop, so a change made by one of the refused commands would still
    // show here.
    EXPECT_EQ(user->HintItemNum(), 2);
    EXPECT_EQ(Groups(), groups);
    EXPECT_EQ(probe->Count(Quendra::NotiName::UPDATE_ITEM_INFO), 0);
}

// Group 3 is applied to both tests, although the first was set up with two weights: the command
// checks its fixed range of 0 to 4, not the groups of each test.
TEST_F(DevToolsTest, ChangeGroupTakesZeroToFourAndOnlyLogsAnErrorOtherwise) {
    ASSERT_EQ(Groups().size(), 2u);
    std::string error;
    ASSERT_TRUE(Run("cg", {"3"}, error)) << error;
    for (std::int32_t g : Groups()) EXPECT_EQ(g, 3);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), TestsText());

    // Both words are valid whole numbers, so the console accepts them and Run returns true. The
    // range check happens inside the command, which reports on stderr and leaves the console's
    // lines and the groups alone.
    for (const char* word : {"5", "-1"}) {
        SCOPED_TRACE(word);
        const std::size_t linesBefore = Lines().size();
        // Google Test allows one stderr capture at a time, so each round must fetch its text
        // before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Run("cg", {word}, error)) << error;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("groupId too small or too big..."), std::string::npos) << err;
        EXPECT_EQ(Lines().size(), linesBefore);
        for (std::int32_t g : Groups()) EXPECT_EQ(g, 3);
    }
}

// The console gets a single entry for all running tests; the line breaks are within its text.
TEST_F(DevToolsTest, ShowTestWritesOneLinePerRunningTest) {
    std::string error;
    ASSERT_TRUE(Run("st", {}, error)) << error;
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines().back(), TestsText());
    EXPECT_NE(Lines().back().find("ABTestName: dev_console_test_b Group:"), std::string::npos);
}

// The game is started first because the command acts on the stage being played.
TEST_F(DevToolsTest, StageWinEndsTheStageOfARunningGame) {
    StartGame();
    ASSERT_EQ(game->GameState(), GameState::Running);
    std::string error;
    ASSERT_TRUE(Run("sw", {}, error)) << error;
    EXPECT_EQ(game->GameState(), GameState::Win);
}

// Handlers are fetched by name and called directly, not through the console. "stagewin" succeeds
// here although the test starts no game.
TEST_F(DevToolsTest, ScriptCommandsParseAsTheConsoleDoes) {
    struct Case {
        const char* command;
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {"ai", {"2"}, true}, {"ai", {"70000"}, false}, {"st", {}, true},   {"cg", {"1"}, true},
        {"cg", {"x"}, false}, {"stagewin", {}, true},  {"stagewin", {"now"}, false},
    };
    Quendra::UI::RegisterGameScriptCommands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto* handler = engine::ScriptCommands::Find(c.command);
        ASSERT_NE(handler, nullptr);
        // A context that finds nothing and steps no frames, so the arguments alone decide between
        // success and failure.
        struct NoScript : engine::ScriptContext {
            void StepFrame() override {}
            engine::GameObject* FindObject(const std::string&, bool) override { return nullptr; }
            bool FieldShows(const std::string&, const std::string&, const std::string&, std::string&) override { return false; }
            bool QuitRequested() const override { return false; }
        } script;
        std::string error;
        EXPECT_EQ((*handler)(script, c.args, error), c.ok) << error;
        // An error text must be present exactly when the handler fails.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

// ---- the frame counter

TEST(FrameCounter, ShowsZeroUntilItHasAFrameTimeAboveZero) {
    Quendra::FPS fps;
    EXPECT_EQ(fps.Reading(), "   FPS: 0");
    // Samples of zero leave the smoothed time at zero, where a plain division would give an
    // infinite rate.
    for (int i = 0; i < 10; ++i) fps.Sample(0);
    EXPECT_EQ(fps.Reading(), "   FPS: 0");
}

// Each sample leaves nine tenths of the gap. After 10 samples about 35% remains, so the first
// case, starting from zero, reads about 92 instead of 60; after 100 samples the rest is too small
// to change the rounded rate. The counter is kept between cases, so later ones start from the
// previous rate.
TEST(FrameCounter, ApproachesTheFrameRateOverSomeTensOfFrames) {
    struct Case {
        double frameTime;
        int rate;
    };
    Quendra::FPS fps;
    for (const Case& c : {Case{1.0 / 60, 60}, Case{1.0 / 30, 30}, Case{1.0 / 144, 144}}) {
        SCOPED_TRACE(c.rate);
        const float start = fps.deltaTime;
        float lastError = std::abs(start - static_cast<float>(c.frameTime));
        for (int i = 0; i < 10; ++i) {
            fps.Sample(c.frameTime);
            const float error = std::abs(fps.deltaTime - static_cast<float>(c.frameTime));
            EXPECT_LT(error, lastError);  // every frame closes a tenth of the gap
            lastError = error;
        }
        EXPECT_NE(fps.Reading(), "   FPS: " + std::to_string(c.rate));
        for (int i = 0; i < 90; ++i) fps.Sample(c.frameTime);
        EXPECT_EQ(fps.Reading(), "   FPS: " + std::to_string(c.rate));
    }
}

TEST_F(DevToolsTest, TheCounterDrawsInTheCornerAndItsCornerTogglesTheConsole) {
    ASSERT_TRUE(Quendra::ShowFrameCounter());
    auto* fps = root->GetComponentInChildren<Quendra::FPS>();
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(fps->label, nullptr);
    EXPECT_EQ(fps->label->fontSize, 35);
    EXPECT_EQ(fps->label->color(), engine::Color(0, 1, 0, 1));
    // As many frames as the smoothing test needs to settle; the reading of 60 reflects the step
    // length of the test engine.
    eng->StepFrames(100);
    EXPECT_EQ(fps->label->text, "   FPS: 60");
    EXPECT_FALSE(Active(fps->console));

    std::string error;
    // Run while the console is closed, to show that lines are kept and appear when it opens.
    ASSERT_TRUE(Run("st", {}, error));
    Tap(fps->toggle);
    EXPECT_TRUE(engine::DevConsole::IsOpen());
    EXPECT_TRUE(Active(fps->console));
    // The panel puts a line break after each console line, hence the extra one at the end.
    EXPECT_EQ(fps->consoleText->text, TestsText() + "\n");
    Tap(fps->toggle);
    EXPECT_FALSE(engine::DevConsole::IsOpen());
    EXPECT_FALSE(Active(fps->console));
}

}  // namespace
}  // namespace screentest
