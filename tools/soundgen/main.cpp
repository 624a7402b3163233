// soundgen NAME OUT.wav: writes one of the game's sounds, synthesised, as a WAV file.
// soundgen --list: the names it knows.
#include <cstdio>
#include <string>

#include "SoundGen.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& n : soundgen::Names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen NAME OUT.wav | soundgen --list\n");
        return 2;
    }
    auto samples = soundgen::Make(argv[1]);
    if (samples.empty()) {
        std::fprintf(stderr, "soundgen: no sound named '%s'\n", argv[1]);
        return 1;
    }
    if (!soundgen::WriteWav(argv[2], samples)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
