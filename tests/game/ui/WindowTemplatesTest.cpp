// Every window the path configuration lists and that has a template opens in both skins without an
// error line; the windows still without a template are listed in data/windows_without_template.txt.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ScreenFixture.h"
#include "events/CalendarUiTypes.h"
#include "game/guide/GuideUiTypes.h"
#include "lobby/LobbyUiTypes.h"
#include "progression/RewardUiTypes.h"
#include "services/AdOverlayView.h"
#include "services/ui/ServicesUiTypes.h"

namespace screentest {
namespace {

// Opens each configured window that has a template, once per skin, and collects what is printed to
// stderr meanwhile. ListedWindows supplies class names and template paths, WithoutTemplate the
// classes excused from having one, and ErrorLines picks the complaints out of the captured text.
// The excuse list is checked both ways: an entry fails when its template exists, and also when the
// configuration does not list its class. The window types are registered before the first window
// is opened by class name.
constexpr const char* kConfig = "Assets/Game/GameRes/Configs/UIAssetPathConfig.asset";

// The window types the game registers (as main.cpp does); an area adding windows adds its line here.
void RegisterEveryWindowType() {
    Quendra::RegisterFrameTypes();
    Quendra::UI::RegisterGameUiTypes();
    Quendra::UI::RegisterServicesUiTypes();
    Quendra::UI::RegisterLobbyUiTypes();
    Quendra::UI::RegisterCalendarUiTypes();
    Quendra::UI::RegisterRewardUiTypes();
    Quendra::UI::RegisterAdWindows();
    Quendra::UI::RegisterGuideTypes();
}

std::vector<std::pair<std::string, std::string>> ListedWindows(const std::string& bundleDir) {
    std::ifstream in(bundleDir + "/" + kConfig);
    // Parsing throws nothing and accepts comments. Malformed or unreadable text gives a value that
    // is no object, so the list comes back empty and the test's first assertion reports it.
    nlohmann::json cfg = nlohmann::json::parse(in, nullptr, false, true);
    std::vector<std::pair<std::string, std::string>> out;
    if (!cfg.is_object() || !cfg.contains("pathList")) return out;
    for (auto& p : cfg["pathList"]) out.emplace_back(p.value("uiBaseClassName", ""), p.value("uiTemplatePath", ""));
    return out;
}

std::set<std::string> WithoutTemplate() {
    std::ifstream in(std::string(QUENDRA_SOURCE_DIR) + "/tests/game/ui/data/windows_without_template.txt");
    std::set<std::string> out;
    for (std::string line; std::getline(in, line);) {
        // On a blank line the search gives npos and the whole line is erased; the next line then
        // erases from npos + 1 = 0, which is valid on an empty string.
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line[0] != '#') out.insert(line);
    }
    return out;
}

// The match is a case-sensitive substring, so a line that only says "Error" is not picked up.
std::vector<std::string> ErrorLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("error") != std::string::npos) out.push_back(line);
    return out;
}

class WindowTemplatesTest : public ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowTemplatesTest, EveryListedWindowWithATemplateOpensWithoutAnError) {
    RegisterEveryWindowType();
    user->SetDarkMode(GetParam());
    const auto listed = ListedWindows(bundleDir);
    ASSERT_FALSE(listed.empty()) << "no windows in " << kConfig;
    const auto missing = WithoutTemplate();
    std::set<std::string> seen;
    int opened = 0;
    for (const auto& [cls, path] : listed) {
        seen.insert(cls);
        const bool hasTemplate = std::filesystem::exists(bundleDir + "/" + path);
        // An excused window is never opened, even when its template turns out to exist.
        if (missing.count(cls)) {
            EXPECT_FALSE(hasTemplate) << cls << " has its template now: remove it from windows_without_template.txt";
            continue;
        }
        if (!hasTemplate) {
            ADD_FAILURE() << cls << " has no template at " << path << ": write it, or list it in windows_without_template.txt";
            continue;
        }
        // The capture spans opening, running and closing. GoogleTest allows one stderr capture at
        // a time, so each pass must reach GetCapturedStderr before the next one starts.
        testing::internal::CaptureStderr();
        Quendra::UI::UIWindowBase* w = ui->OpenUIWindow(cls, true);
        eng->StepSeconds(1.2);
        if (w) ui->CloseUIWindow(w, false);
        eng->StepFrames(2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(w, nullptr) << cls << " does not open: " << err;
        for (const auto& line : ErrorLines(err)) ADD_FAILURE() << cls << ": " << line;
        opened += w != nullptr;
    }
    for (const auto& cls : missing)
        EXPECT_TRUE(seen.count(cls)) << cls << " is in windows_without_template.txt but not in " << kConfig;
    EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, WindowTemplatesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

}  // namespace
}  // namespace screentest
