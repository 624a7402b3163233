#pragma once
// The game in-process with the tutorial's real windows: the screen fixture plus the tutorial's types,
// a probe of the notifications it sends, and taps on its board through the pointer events. Until the
// home page is built, a small page of the test's own stands under its class name and notes its refresh.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../ui/ScreenFixture.h"
#include "services/AnalyticsFiles.h"
#include "frame/ui/UIWindowFields.h"
#include "game/guide/GameGuide.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GuideGameWin.h"
#include "game/guide/GuideNumGrid.h"
#include "game/guide/GuideNumGridRow.h"
#include "game/guide/GuideUiTypes.h"
#include "services/GameLogManager.h"

namespace guidetest {

// Stands in for the home page when the game has none yet: it notes what it was refreshed with.
class HomePageDouble : public Quendra::UI::UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.HomePageUI")
    void OnRefresh(const Quendra::UI::UIObjs& args) override {
        refreshes.emplace_back();
        for (const auto& a : args)
            if (auto* s = std::any_cast<std::string>(&a)) refreshes.back().push_back(*s);
    }
    std::vector<std::vector<std::string>> refreshes;
};

class GuideTest : public screentest::ScreenTest {
protected:
    static constexpr const char* HOME_TEMPLATE = "Assets/Game/GameRes/Prefabs/UI/prefab_home_page.prefab";

    void BeforeRun() override {
        Quendra::UI::RegisterGuideTypes();
        // The home page of the test's own, only while the game has no home page of its own.
        if (!std::filesystem::exists(bundleDir + "/" + HOME_TEMPLATE)) {
            homeDouble = true;
            Quendra::UI::RegisterWindowType<HomePageDouble>();
            std::ofstream(bundleDir + "/" + HOME_TEMPLATE)
                << R"({"name": "prefab_home_page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                     "components": [{"type": "Quendra.UI.HomePageUI", "uiType": "Normal"}]})";
        }
    }
    void SetUp() override {
        screentest::ScreenTest::SetUp();
        mgr = QuendraGame::GameGuideManager::Instance();
        probe = std::make_shared<screentest::NoteProbe>(std::vector<std::string>{
            Quendra::NotiName::PLAY_SOUND, Quendra::NotiName::GUIDE_RELAYOUT_MATRIX, Quendra::NotiName::CLOSE_GAME_GUIDE,
            "guide.step.0", "guide.step.1", "guide.step.2", "guide.step.3", "guide.step.4", "guide.step.5",
            "guide.step.6", "guide.step.7", "guide.step.8", "guide.step.9"});
        Quendra::GameFacade::Instance()->RegisterMediator(probe);
    }

    // ---- driving
    void StartGuide() {
        Quendra::EventManager::Send(Quendra::GameEvents::GuideGameStart{});
        eng->StepFrames(2);
    }
    // The welcome panel's Next, once it has faded in.
    void PressNext() {
        eng->StepSeconds(2.1);
        Tap(Guide()->nextBtn);
        eng->StepSeconds(0.5);
    }
    void TapGuideCell(int row, int column) {
        QuendraGame::GuideNumGrid* cell = mgr->GetGrid(row, column);
        ASSERT_NE(cell, nullptr) << row << "," << column;
        Tap(cell->gridBg);
    }
    void PlayPair(int r1, int c1, int r2, int c2, double after = 0.7) {
        TapGuideCell(r1, c1);
        TapGuideCell(r2, c2);
        eng->StepSeconds(after);
    }
    // Steps 0 to 5, up to the add-rows button.
    void PlayToStepSix() {
        PlayPair(0, 2, 0, 3);
        PlayPair(0, 0, 1, 0);
        PlayPair(1, 1, 1, 2);
        PlayPair(1, 3, 2, 4);
        PlayPair(0, 1, 2, 3);
        PlayPair(1, 4, 2, 0, 1.5);
    }
    // The add-rows press and the rest of the tutorial, to the end window.
    void PlayFromStepSix() {
        Tap(Guide()->addRows);
        eng->StepSeconds(2);
        PlayPair(1, 2, 2, 2);
        PlayPair(1, 1, 2, 1, 1.5);
        PlayPair(0, 4, 1, 0, 1.5);
    }

    // ---- reading
    Quendra::UI::GameGuide* Guide() { return ui->GetUI<Quendra::UI::GameGuide>(); }
    Quendra::UI::GuideGameWin* EndWindow() { return ui->GetUI<Quendra::UI::GuideGameWin>(); }
    // The tutorial window anywhere, open or hidden.
    bool GuideExists() {
        return ui->OpenedUIs().count(Quendra::UI::GameGuide::kFullClassName) > 0 ||
               ui->HiddenUIs().count(Quendra::UI::GameGuide::kFullClassName) > 0;
    }
    HomePageDouble* Home() { return dynamic_cast<HomePageDouble*>(ui->GetUI("Quendra.UI.HomePageUI")); }
    int Sounds(const std::string& path) const {
        int n = 0;
        for (std::size_t i = 0; i < probe->notes.size(); ++i)
            if (probe->notes[i] == Quendra::NotiName::PLAY_SOUND)
                if (auto* s = std::any_cast<std::string>(&probe->bodies[i]); s && *s == path) ++n;
        return n;
    }
    std::vector<std::string> BoardText() const {
        std::vector<std::string> out;
        for (const auto& row : mgr->GridMatrix()) {
            std::string s;
            for (const QuendraGame::GuideNumGrid* c : row)
                s += !c || c->Value() == -1 ? '.' : static_cast<char>(c->Cleared() ? 'a' + c->Value() - 1 : '0' + c->Value());
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> Logged() { return servicestest::AnalyticsNames(); }
    bool WasLogged(const std::string& key) {
        const auto& l = Logged();
        return std::find(l.begin(), l.end(), key) != l.end();
    }

    QuendraGame::GameGuideManager* mgr = nullptr;
    std::shared_ptr<screentest::NoteProbe> probe;
    bool homeDouble = false;
};

}  // namespace guidetest
