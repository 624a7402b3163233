// The whole game binary driven by a script: the common dialog and a toast open, the dialog's button
// closes the dialog, and the dumps show each step.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

class DriverFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Game())) << "build the quendra target first";
        std::string tmpl = (std::filesystem::temp_directory_path() / "driver-flow-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string Game() { return std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra"; }
    int Run(const std::string& script) {
        std::ofstream(dir + "/s.txt") << script;
        std::string cmd = "cd '" + dir + "' && SDL_AUDIODRIVER=dummy '" + Game() +
                          "' --headless --data-dir data --seed 1 --script s.txt > out.txt 2> err.txt";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir + "/" + name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(Read(name), nullptr, false); }
    // The dump entry of an object by its full path; null json when it is not there.
    static nlohmann::json At(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o;
        return nullptr;
    }
    std::string dir;
};

}  // namespace

TEST_F(DriverFlowTest, TheDialogAndAToastOpenAndTheDialogsButtonClosesIt) {
    int status = Run(
        "frames 2\n"
        "dialog Saved Your progress is kept on this device.\n"
        "toast Welcome back!\n"
        "wait 0.5\n"
        "dump open.json\n"
        "tap CommonTipsDialog/UIRoot/OkBtn\n"
        "wait 0.5\n"
        "dump closed.json\n"
        "quit\n");
    ASSERT_EQ(status, 0) << Read("err.txt");
    nlohmann::json open = Dump("open.json"), closed = Dump("closed.json");
    ASSERT_TRUE(open.is_object() && closed.is_object()) << Read("err.txt");

    const std::string dialog = "Canvas/PopUp/CommonTipsDialog";
    EXPECT_EQ(At(open, dialog)["active"], true);
    EXPECT_EQ(At(open, dialog + "/UIRoot/Title")["text"], "Saved");
    EXPECT_EQ(At(open, dialog + "/UIRoot/Content")["text"], "Your progress is kept on this device.");
    EXPECT_EQ(At(open, dialog + "/UIRoot/OkBtn/Text")["text"], "OK");  // the localised text of the button
    EXPECT_EQ(At(open, dialog + "/UIRoot/Panel")["alpha"], 1);          // the enter animation has ended
    EXPECT_EQ(At(open, dialog + "/BgMask")["alpha"], 0.7);
    const std::string toast = "Canvas/PopUp/prefab_common_float_tips/MsgBg/MsgText";
    EXPECT_EQ(At(open, toast)["text"], "Welcome back!");
    EXPECT_EQ(At(open, toast)["active"], true);

    EXPECT_EQ(At(closed, dialog)["active"], false);  // closed and kept hidden for reuse
    EXPECT_EQ(At(closed, toast)["active"], true);    // the toast goes on rising until 1.7 s
}

TEST_F(DriverFlowTest, WindowCommandsReportWhatTheyCannotDo) {
    EXPECT_EQ(Run("frames 1\nopen Quendra.UI.NoSuchWindow\n"), 1);
    EXPECT_NE(Read("err.txt").find("s.txt:2: open: Quendra.UI.NoSuchWindow cannot be opened"), std::string::npos)
        << Read("err.txt");
    EXPECT_EQ(Run("frames 1\nclose Quendra.UI.CommonTipsDialog\n"), 1);
    EXPECT_NE(Read("err.txt").find("is not open"), std::string::npos) << Read("err.txt");
    EXPECT_EQ(Run("frames 1\nopen Quendra.UI.CommonTipsDialog\nwait 0.4\nclose Quendra.UI.CommonTipsDialog\n"
                  "wait 0.4\ndump d.json\n"),
              0)
        << Read("err.txt");
    EXPECT_EQ(At(Dump("d.json"), "Canvas/PopUp/CommonTipsDialog")["active"], false);
}
