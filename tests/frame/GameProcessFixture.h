#pragma once
// The built game run as a process in a folder of the test's own, as a player's shell starts it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Game())) << "build the quendra target first";
        std::string tmpl = (std::filesystem::temp_directory_path() / "game-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string Game() { return std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra"; }
    // Runs the game headless in the test's folder on the data folder "data" with these arguments;
    // its exit status, its output in out.txt and err.txt.
    int RunGame(const std::string& args) {
        const std::string cmd = "cd '" + dir + "' && SDL_AUDIODRIVER=dummy '" + Game() +
                                "' --headless --data-dir data " + args + " > out.txt 2> err.txt";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir + "/" + name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(Read(name), nullptr, false); }

    std::string dir;
};
