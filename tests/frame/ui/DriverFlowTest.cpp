// The whole game binary driven by a script: the common dialog and a toast open, the dialog's button
// closes the dialog, and the dumps show each step.
#include <fstream>
#include <string>

#include "frame/GameProcessFixture.h"

namespace {

class DriverFlowTest : public GameProcessTest {
protected:
    int Run(const std::string& script) {
        std::ofstream(dir + "/s.txt") << script;
        return RunGame("--seed 1 --script s.txt");
    }
    // The dump entry of an object by its full path; null json when it is not there.
    static nlohmann::json At(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o;
        return nullptr;
    }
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
