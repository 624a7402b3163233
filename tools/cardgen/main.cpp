// cardgen BUNDLE_DIR: draws every seasonal event's pictures into the bundle folder:
//   Assets/Game/GameRes/Textures/Cards/tex_<event>_card_<0..2>.bytes (890 x 890 PNG bytes),
//   Assets/Game/GameRes/Textures/Events/tex_<event>_entry_<d|l>.png and tex_<event>_end.png.
// cardgen --list: the events it knows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Scenes.h"

int main(int argc, char** argv) {
    // The list option must be tested before the folder argument, because both arrive as a single
    // argument and "--list" would otherwise become a folder name. Both other outcomes are kept
    // apart by exit code: 2 for wrong usage, 1 for failed writes.
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& t : cardgen::Themes()) std::printf("%s\n", t.eventName.c_str());
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardgen BUNDLE_DIR | cardgen --list\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const auto cards = root / "Assets/Game/GameRes/Textures/Cards";
    const auto events = root / "Assets/Game/GameRes/Textures/Events";
    // Passing an error code keeps these calls from throwing. A folder that cannot be made shows up
    // below as failed writes into it.
    std::error_code ec;
    std::filesystem::create_directories(cards, ec);
    std::filesystem::create_directories(events, ec);
    int failed = 0;
    // A failed write is reported and counted instead of ending the run, so the remaining pictures
    // are still drawn and a single bad path is enough to make the exit code 1.
    auto write = [&](const cardgen::Canvas& c, const std::filesystem::path& p) {
        if (!c.WritePng(p.string())) {
            std::fprintf(stderr, "cardgen: cannot write %s\n", p.string().c_str());
            ++failed;
        }
    };
    for (const auto& t : cardgen::Themes()) {
        for (int i = 0; i < 3; ++i)
            write(cardgen::DrawCard(t, i), cards / ("tex_" + t.eventName + "_card_" + std::to_string(i) + ".bytes"));
        write(cardgen::DrawEntryIcon(t, false), events / ("tex_" + t.eventName + "_entry_l.png"));
        write(cardgen::DrawEntryIcon(t, true), events / ("tex_" + t.eventName + "_entry_d.png"));
        write(cardgen::DrawEndPicture(t), events / ("tex_" + t.eventName + "_end.png"));
    }
    return failed ? 1 : 0;
}
